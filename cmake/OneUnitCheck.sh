#!/usr/bin/env bash
# Compiler launcher of a library's one-unit check (vd_one_unit_check in CMakeLists.txt): the library's
# files as one unit, read by the compiler but compiled to nothing. Besides, a `using namespace` at
# namespace scope in any of them is refused: it would reach every file after it in a unit, which then
# compiles only in that company. A namespace's body is not indented in this code, so such a line starts
# the line; inside a function it is indented and stays.
# Run by CMake as: OneUnitCheck.sh <compiler> <arguments> ... -o <object> ... -c <unit>
set -euo pipefail

object=""
unit=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -o) object="${args[i + 1]}" ;;
    -c) unit="${args[i + 1]}" ;;
  esac
done
if [ -z "$object" ] || [ -z "$unit" ]; then
  echo "OneUnitCheck.sh: no -o or no -c in: $*" >&2
  exit 2
fi

faults=""
while IFS= read -r file; do
  if found=$(grep -n '^using[[:space:]]\+namespace\b' "$file"); then
    faults+=$(sed "s|^|  $file:|" <<<"$found")$'\n'
  fi
done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$unit")

# The unit is read whatever the lines above found, so that one run tells every fault.
compiled=0
"$@" || compiled=$?
if [ -n "$faults" ]; then
  printf '%s\n%s' "A namespace-wide using directive reaches the files compiled after it in a unit: write the names with their namespace, or put the directive inside the function that needs it." "$faults" >&2
  exit 1
fi
if [ "$compiled" -ne 0 ]; then
  exit "$compiled"
fi
# The compiler only read the unit; the empty object tells the build that the check has passed.
: >"$object"
