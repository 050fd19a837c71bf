# Sourced by the scripts that try the game on another Debian release
# (debian13-check.sh): a root of that release, made with mmdebstrap from
# Debian's archive and kept in a cache of the machine, entered with chroot.
# Whatever is started in it is stopped, and whatever is mounted in it
# unmounted, when the sourcing script ends, however it ends.

roots="${ZORVANTA_ROOTS_CACHE:-/var/cache/zorvanta-roots}"
# A root older than this is made anew, with the release as it is now.
root_days=7
mounted=()

# make_root RELEASE: prints the folder of a root of the release, made anew
# where there is none or where it is older than root_days. The root is
# Debian's minimal system with apt, the release's updates and security
# lists, and what the tests need of it: libfaketime (the programs' clock),
# and Xvfb with python3's X11 and image modules (a program there shown on
# an X server of its own). The archive may serve a Release file past its
# validity (sid's, here): apt in the root takes it.
make_root() {
  local release="$1" root="$roots/$1" mirror=http://deb.debian.org/debian
  if [ -f "$root/made" ] && [ -z "$(find "$root/made" -mtime +"$root_days")" ]; then
    echo "$root"
    return 0
  fi
  command -v mmdebstrap >/dev/null || apt-get install -y -qq mmdebstrap >&2
  # Never into a file system mounted there: a run killed outright leaves
  # the machine's /dev and /sys mounted in the root.
  if grep -q " $root[/.]" /proc/mounts; then
    echo "debian-root.sh: file systems are still mounted in $root: unmount them first" >&2
    return 1
  fi
  rm -rf --one-file-system "$root" "$root.new"
  mkdir -p "$roots"
  local lists=("deb $mirror $release main")
  [ "$release" = sid ] || lists+=("deb $mirror $release-updates main"
                                  "deb http://deb.debian.org/debian-security $release-security main")
  mmdebstrap --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' \
    --include=libfaketime,xvfb,xauth,python3,python3-xlib,python3-pil \
    "$release" "$root.new" "${lists[@]}" >&2
  date -u +%FT%TZ >"$root.new/made"
  mv "$root.new" "$root"
  echo "$root"
}

# enter_root ROOT: the kernel's file systems mounted in it, as a system
# has them, and the machine's name server; left again when the sourcing
# script ends (leave_root).
enter_root() {
  local root="$1"
  trap leave_root EXIT
  trap 'exit 1' INT TERM
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mounted=("$root/proc" "${mounted[@]}")
  mount --rbind /sys "$root/sys"
  mounted=("$root/sys" "${mounted[@]}")
  mount --make-rslave "$root/sys"
  mount --bind /dev "$root/dev"
  mounted=("$root/dev" "${mounted[@]}")
  mount --bind /dev/pts "$root/dev/pts"
  mounted=("$root/dev/pts" "${mounted[@]}")
  mount -t tmpfs tmpfs "$root/dev/shm"
  mounted=("$root/dev/shm" "${mounted[@]}")
  entered="$root"
}

# in_root COMMAND...: the command run in the root entered, as root there,
# with a plain environment.
in_root() {
  chroot "$entered" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# leave_root: every process still running in the root stopped, then what
# was mounted in it unmounted, the last first.
leave_root() {
  local status=$? pid left
  if [ -n "${entered:-}" ]; then
    for signal in TERM KILL; do
      left=""
      for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$entered" ] && { kill -"$signal" "$pid" 2>/dev/null; left+=" $pid"; }
      done
      [ -z "$left" ] && break
      # Each gone within 10 s of its signal.
      for pid in $left; do timeout 10 tail --pid="$pid" -f /dev/null || true; done
    done
  fi
  for point in "${mounted[@]}"; do
    umount -R "$point" 2>/dev/null || umount -lR "$point"
  done
  mounted=()
  exit "$status"
}
