#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is laid out as .clang-format says: prints each
# file clang-format would change and exits 1 if any. The whole tree was formatted once; this
# keeps it so.
#
#   tools/check_format.sh [ROOT]     ROOT defaults to the checkout this script lies in.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 2; }

bad=0
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run -Werror --style=file "$file" >/dev/null 2>&1; then
    echo "${file#./}: not laid out as .clang-format says (clang-format -i ${file#./})"
    bad=1
  fi
done < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
[ $bad = 0 ] && echo "format: every source is laid out as .clang-format says"
exit $bad
