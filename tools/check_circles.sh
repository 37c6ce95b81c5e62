#!/usr/bin/env bash
# Checks that no rooms of the source tree include each other, however far round. A room is the
# header and the source of one name (engine/Geometry.h and engine/Geometry.cpp); each
# #include "..." of ours is an arrow from the including file's room to the included file's. A
# circle of arrows joins rooms that can no longer be read, tested or changed one at a time. The
# few pairs listed below are one job in two rooms and may include each other. tests/ and bench/
# are not checked. Prints each circle with the includes that make it, and each listed pair that
# no longer includes each other (so that the list keeps no pair past its reason); exits 1 if any.
#
#   tools/check_circles.sh [ROOT]     ROOT defaults to the checkout this script lies in.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# The pairs of rooms that are one job and may include each other, as "room room".
allowed_pairs=(
  # The 3D control's interface and the model its three sources share.
  "platform/OglPlot platform/OglPlotInternal"
  # The map record and the projections bound into it.
  "projection/mapx projection/projections"
)

declare -A exists=()    # room -> 1 for every room of the tree
declare -A arrows=()    # "from to" -> the first include that makes the arrow
declare -A group=()     # room -> the room that stands for its allowed pair

add_arrow() {  # add_arrow FROM TO WHERE
  [ -n "${arrows["$1 $2"]+x}" ] && return
  arrows["$1 $2"]=$3
}

# The file a quoted include names: beside the including file first, then from the root; none for
# a file that is not in the tree (a generated or a system header).
resolve() {  # resolve FILE INCLUDED -> sets resolved
  local dir=${1%/*} candidate
  [ "$dir" = "$1" ] && dir=.
  resolved=""
  for candidate in "$dir/$2" "$2"; do
    if [ -f "$candidate" ]; then
      [[ $candidate == *..* || $candidate == ./* || $candidate == */./* ]] \
        && candidate=$(realpath -m --relative-to=. "$candidate")
      resolved=$candidate
      return
    fi
  done
}

files=()
while IFS= read -r -d '' file; do
  files+=("${file#./}")
done < <(find . \( -path ./build -o -path ./.git -o -path ./tests -o -path ./bench \) -prune \
           -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)

for file in "${files[@]}"; do
  exists[${file%.*}]=1
done

for file in "${files[@]}"; do
  from=${file%.*}
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    resolve "$file" "${BASH_REMATCH[1]}"
    [ -n "$resolved" ] || continue
    to=${resolved%.*}
    [ "$to" = "$from" ] && continue
    add_arrow "$from" "$to" "$file:$n: $line"
  done < "$file"
done

bad=0

# Each allowed pair counts as one room; a pair that no longer includes each other both ways is
# reported, unless neither of its rooms is in the tree.
for pair in "${allowed_pairs[@]}"; do
  read -r a b <<< "$pair"
  if [ -z "${exists[$a]+x}" ] && [ -z "${exists[$b]+x}" ]; then
    continue
  fi
  if [ -z "${arrows["$a $b"]+x}" ] || [ -z "${arrows["$b $a"]+x}" ]; then
    echo "allowed pair $a <-> $b: they no longer include each other; take the pair off the list"
    bad=1
  fi
  group[$b]=${group[$a]:-$a}
  group[$a]=${group[$a]:-$a}
done
stands_for() { stood=${group[$1]:-$1}; }

# The arrows between the standing rooms.
declare -A out=()
for key in "${!arrows[@]}"; do
  read -r from to <<< "$key"
  stands_for "$from"; f=$stood
  stands_for "$to"; t=$stood
  [ "$f" = "$t" ] && continue
  out[$f]="${out[$f]:-} $t"
done

# Tarjan's strongly connected components: every component of more than one room is a circle.
declare -A index=() low=() on_stack=()
stack=()
next=0
circles=()
connect() {  # connect ROOM
  local v=$1 w
  index[$v]=$next
  low[$v]=$next
  next=$((next + 1))
  stack+=("$v")
  on_stack[$v]=1
  for w in ${out[$v]:-}; do
    if [ -z "${index[$w]+x}" ]; then
      connect "$w"
      [ "${low[$w]}" -lt "${low[$v]}" ] && low[$v]=${low[$w]}
    elif [ -n "${on_stack[$w]+x}" ]; then
      [ "${index[$w]}" -lt "${low[$v]}" ] && low[$v]=${index[$w]}
    fi
  done
  if [ "${low[$v]}" = "${index[$v]}" ]; then
    local members=() top
    while :; do
      top=${stack[-1]}
      unset 'stack[-1]'
      unset 'on_stack[$top]'
      members+=("$top")
      [ "$top" = "$v" ] && break
    done
    [ ${#members[@]} -gt 1 ] && circles+=("${members[*]}")
  fi
}
for v in $(printf '%s\n' "${!out[@]}" | sort); do
  [ -z "${index[$v]+x}" ] && connect "$v"
done

for circle in "${circles[@]}"; do
  # The circle's rooms, an allowed pair as both its rooms.
  declare -A member=()
  for v in $circle; do member[$v]=1; done
  rooms=()
  for room in "${!exists[@]}"; do
    stands_for "$room"
    [ -n "${member[$stood]+x}" ] && rooms+=("$room")
  done
  echo "circle: $(printf '%s\n' "${rooms[@]}" | sort | paste -sd' ')"
  for key in "${!arrows[@]}"; do
    read -r from to <<< "$key"
    stands_for "$from"; f=$stood
    stands_for "$to"; t=$stood
    [ "$f" != "$t" ] && [ -n "${member[$f]+x}" ] && [ -n "${member[$t]+x}" ] \
      && echo "  ${arrows[$key]}"
  done | sort -t: -k1,1 -k2,2n
  unset member
  bad=1
done

[ $bad = 0 ] && echo "circles: no rooms include each other but the pairs listed as one job"
exit $bad
