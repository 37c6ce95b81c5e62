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

# clang-format starts slowly, so it is given the files in batches, several at once; each file it
# would change it names at the start of its error lines ("FILE:LINE:COL: error: ..."). Each batch
# writes to a file of its own: batches writing to one pipe at once would cut into each other's
# lines, and a name cut short would go unreported.
batches=$(mktemp -d) || exit 2
trap 'rm -rf "$batches"' EXIT
find . \( -path ./build -o -path ./.git \) -prune -o -type f \
       \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z |
  xargs -0 -r -n 40 -P "$(nproc)" sh -c \
    'out=$(mktemp "$0/batch.XXXXXX") && exec clang-format --dry-run -Werror --style=file "$@" >"$out" 2>&1' \
    "$batches"
status=$?
errors=$(cat "$batches"/batch.* 2>/dev/null)
files=$(printf '%s\n' "$errors" | sed -n 's/^\(.*\.[ch]p*\):[0-9][0-9]*:[0-9][0-9]*: error: .*/\1/p' | sort -u)
for file in $files; do
  echo "${file#./}: not laid out as .clang-format says (clang-format -i ${file#./})"
done
if [ $status != 0 ] && [ -z "$files" ]; then
  # clang-format failed without naming a file it would change: its style or a file unreadable.
  printf '%s\n' "$errors" >&2
  exit 1
fi
[ -z "$files" ] && echo "format: every source is laid out as .clang-format says"
[ -z "$files" ]
