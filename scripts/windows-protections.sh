#!/usr/bin/env bash
# Checks a Windows program's protections: from its headers, ASLR with high
# entropy and DEP (the PE header's DLL characteristics: HIGH_ENTROPY_VA
# 0x20, DYNAMIC_BASE 0x40, NX_COMPAT 0x100); and, unit by unit, in the
# object files and static libraries it was linked from (ours, SDL2's,
# FreeType's), the stack protector and fortified functions, as each unit's
# debug information says it was compiled: -fstack-protector-strong (or
# -all) the last stack protector option, and _FORTIFY_SOURCE 1 or more
# with optimisation. A unit with code and no debug information is
# unknown, and named: it fails as a unit without the protection does. A
# unit without code (the resources) has nothing to protect.
#   scripts/windows-protections.sh PROGRAM.exe OBJECT_OR_LIBRARY...
set -euo pipefail
exe=$1
shift
[ $# -gt 0 ] || { echo "windows-protections: no object files or libraries to check"; exit 2; }
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
characteristics=$((16#$(awk '/^DllCharacteristics/ {print $2}' <<<"$headers")))
failed=0
check() {
  if "${@:2}"; then echo " $1: yes"; else echo " $1: no"; failed=1; fi
}
echo "$exe:"
check "ASLR (dynamic base)" test $((characteristics & 0x40)) -ne 0
check "ASLR with high entropy" test $((characteristics & 0x20)) -ne 0
check "DEP (NX compatible)" test $((characteristics & 0x100)) -ne 0

# One line per unit: its name (library(member) for a library's), whether
# it has code, its compiler's options and its command line's
# _FORTIFY_SOURCE, empty where it has no debug information.
units() {
  local file
  for file in "$@"; do
    # objdump names each file, or each member of a library, before its
    # sections, its compilation unit and its macros.
    { x86_64-w64-mingw32-objdump -h "$file" | sed 's/^/h /'
      x86_64-w64-mingw32-objdump --dwarf=info --dwarf-depth=1 "$file" | sed 's/^/i /'
      x86_64-w64-mingw32-objdump --dwarf=macro "$file" | grep -E ':     file format |lineno : 0 macro : _FORTIFY_SOURCE ' |
        sed 's/^/m /'
    } | awk -v file="$file" -v library="${file##*/}" '
      function name(line) { sub(/^. /, "", line); sub(/:     file format .*/, "", line); return line }
      / In archive / { next }
      /:     file format / { unit = name($0); if (!(unit in seen)) { seen[unit] = 1; order[++n] = unit }; next }
      /^h .*CODE/ { code[unit] = 1 }
      /^i .*DW_AT_producer/ { sub(/.*DW_AT_producer *: */, ""); producer[unit] = $0 }
      /^m / { sub(/.*_FORTIFY_SOURCE /, ""); fortify[unit] = $0 }
      END {
        archive = (n > 1 || order[1] != file)
        for (i = 1; i <= n; i++) {
          u = order[i]
          printf "%s\t%s\t%s\t%s\n", (archive ? library "(" u ")" : u), (u in code), producer[u], fortify[u]
        }
      }'
  done
}

# stack_protected PRODUCER / fortified PRODUCER FORTIFY: yes, no or
# unknown.
stack_protected() {
  [ -n "$1" ] || { echo unknown; return; }
  local last
  last=$(grep -oE -- '-f(no-)?stack-protector[a-z-]*' <<<"$1" | tail -n 1 || true)
  case "$last" in -fstack-protector-strong|-fstack-protector-all) echo yes ;; *) echo no ;; esac
}
fortified() {
  [ -n "$1" ] || { echo unknown; return; }
  local optimisation
  optimisation=$(grep -oE -- '(^| )-O[0-9a-z]*' <<<"$1" | tail -n 1 || true)
  if [ "${2:-0}" -ge 1 ] 2>/dev/null && [ -n "$optimisation" ] && [ "$optimisation" != " -O0" ]; then
    echo yes
  else
    echo no
  fi
}

# report PROTECTION VERDICTS: the units it holds in, those it does not,
# those unknown, by name.
report() {
  local protection=$1 verdicts=$2 yes no unknown
  yes=$(grep -c $'\tyes$' <<<"$verdicts" || true)
  no=$(awk -F'\t' '$2 == "no" {print $1}' <<<"$verdicts")
  unknown=$(awk -F'\t' '$2 == "unknown" {print $1}' <<<"$verdicts")
  if [ -z "$no$unknown" ]; then
    echo " $protection: yes, every one of the $yes units with code"
    return
  fi
  failed=1
  echo " $protection: $yes of $(grep -c . <<<"$verdicts") units with code"
  [ -z "$no" ] || echo "  no: $(tr '\n' ' ' <<<"$no")"
  [ -z "$unknown" ] || echo "  unknown (no debug information): $(tr '\n' ' ' <<<"$unknown")"
}

stack="" fortify=""
while IFS=$'\t' read -r unit has_code producer macro; do
  [ "$has_code" = 1 ] || continue
  stack+="$unit"$'\t'"$(stack_protected "$producer")"$'\n'
  fortify+="$unit"$'\t'"$(fortified "$producer" "$macro")"$'\n'
done < <(units "$@")
[ -n "$stack" ] || { echo "windows-protections: no unit with code in $*"; exit 1; }
echo "its units, in the $# files given:"
report "Stack protected" "${stack%$'\n'}"
report "Fortify Source" "${fortify%$'\n'}"
exit $failed
