#!/usr/bin/env bash
# Checks a Windows program's protections from its headers and imports:
# ASLR with high entropy and DEP (the PE header's DLL characteristics:
# HIGH_ENTROPY_VA 0x20, DYNAMIC_BASE 0x40, NX_COMPAT 0x100) and the stack
# protector (__stack_chk_fail); fortified functions (a __*_chk one) where
# a call's destination has a size known when it is compiled, as
# hardening-check says of a Linux program: else unknown, which passes.
#   scripts/windows-protections.sh PROGRAM.exe
set -euo pipefail
exe=$1
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
characteristics=$((16#$(awk '/^DllCharacteristics/ {print $2}' <<<"$headers")))
symbols=$(x86_64-w64-mingw32-nm "$exe" 2>/dev/null || true)
failed=0
check() {
  if "${@:2}"; then echo " $1: yes"; else echo " $1: no"; failed=1; fi
}
echo "$exe:"
check "ASLR (dynamic base)" test $((characteristics & 0x40)) -ne 0
check "ASLR with high entropy" test $((characteristics & 0x20)) -ne 0
check "DEP (NX compatible)" test $((characteristics & 0x100)) -ne 0
check "Stack protected" grep -q ' __stack_chk_fail$' <<<"$symbols"
if grep -qE ' __[a-z]+_chk$' <<<"$symbols"; then echo " Fortify Source functions: yes"
else echo " Fortify Source functions: unknown, no call with a destination of known size"; fi
exit $failed
