#!/usr/bin/env bash
# The module file exports its entry points and nothing else, and allocates
# no memory of its own: no allocator appears among its imports.
set -euo pipefail
module="$1/modules/BMPZQ.ZQI"
[ -f "$module" ] || { echo "missing $module"; exit 1; }

exports=$(nm -D --defined-only "$module" | awk '{print $3}' | sort)
allowed="BMPPROC ENTRYPOINT1 LibMain WEP zqResourceDirectory"
for name in $exports; do
  case " $allowed " in
    *" $name "*) ;;
    *) echo "unexpected export: $name"; exit 1 ;;
  esac
done
for required in ENTRYPOINT1 WEP; do
  grep -qx "$required" <<<"$exports" || { echo "missing export: $required"; exit 1; }
done

imports=$(nm -D --undefined-only "$module" | awk '{print $2}')
for forbidden in malloc calloc realloc free _Znwm _Znam _ZdlPv _ZdaPv __cxa_throw __cxa_allocate_exception; do
  if grep -q "^${forbidden}\(@.*\)\?$" <<<"$imports"; then
    echo "the module imports $forbidden"; exit 1
  fi
done
echo "exports: $(echo $exports)"
