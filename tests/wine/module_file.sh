#!/usr/bin/env bash
# The DLL as the platform sees it: ENTRYPOINT1, BMPPROC and WEP exported by
# their plain names at ordinals 1, 2 and 3 and nothing else; imports from
# KERNEL32 and USER32 only (no run-time library, so no allocator); no
# static constructors, which nothing would run; on 32-bit Windows the
# callee-pops convention of the exports; the module's resources in the
# file's own resource section.
source "$(dirname "$0")/session.sh" "$@"

module="$ZQ_MODULE_FILE"
[ -f "$module" ] || fail "missing $module"
dump="$("$ZQ_OBJDUMP" -p "$module")"

# "[Ordinal/Name Pointer] Table" lines read "[ index] NAME"; ordinal = index + base.
base=$(sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\)$/\1/p' <<<"$dump")
[ -n "$base" ] || fail "no export table"
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
  sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\(.*\)$/\1 \2/p' |
  while read -r index name; do echo "$((index + base)) $name"; done | sort -n | tr '\n' ';')
expected="1 ENTRYPOINT1;2 BMPPROC;3 WEP;"
[ "$exports" = "$expected" ] || fail "exports are '$exports', expected '$expected'"
count=$(sed -n 's/^[[:space:]]*Export Address Table[[:space:]]*\([0-9a-f]*\)$/\1/p' <<<"$dump" | head -1)
[ "$((16#$count))" -eq 3 ] || fail "$((16#$count)) exported addresses, expected 3"

libraries=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' ')
[ "$libraries" = "KERNEL32.DLL USER32.DLL " ] || fail "imports from: $libraries"
for forbidden in HeapAlloc GlobalAlloc LocalAlloc VirtualAlloc; do
  if grep -qw "$forbidden" <<<"$dump"; then fail "the module imports $forbidden"; fi
done

# Without a run-time library no constructor list is run: it must be empty
# (the start marker and the terminator, one pointer each).
symbols="$("${ZQ_OBJDUMP%objdump}nm" "$module")"
ctor=$(awk '$3 == "__CTOR_LIST__" {print $1}' <<<"$symbols")
dtor=$(awk '$3 == "__DTOR_LIST__" {print $1}' <<<"$symbols")
if [ -n "$ctor" ] && [ -n "$dtor" ]; then
  pointer=$([ "$ZQ_WINE_ARCH" = win32 ] && echo 4 || echo 8)
  [ $((16#$dtor - 16#$ctor)) -eq $((2 * pointer)) ] || fail "the module has static constructors"
fi

# On 32-bit Windows the exports use the exported-function convention: the
# callee removes the arguments, which the decoration @bytes records.
if [ "$ZQ_WINE_ARCH" = win32 ]; then
  for decorated in _ENTRYPOINT1@16 _BMPPROC@16 _WEP@4; do
    awk '{print $3}' <<<"$symbols" | grep -qx "$decorated" || fail "no $decorated: not the exported-function convention"
  done
fi

grep -q '^[[:space:]]*[0-9]* \.rsrc ' <<<"$("$ZQ_OBJDUMP" -h "$module")" || fail "no resource section"
echo "exports: $exports imports: $libraries"
