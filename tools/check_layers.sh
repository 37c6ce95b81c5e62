#!/usr/bin/env bash
# Checks the floors of the source tree: every #include "folder/..." of ours must point at the
# folder itself or at a floor below it, the pure folders include nothing of ours but themselves,
# and only platform/ (and its tests) include Qt. Prints each offending line; exits 1 if any.
#
#   tools/check_layers.sh [ROOT]     ROOT defaults to the checkout this script lies in.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# What each folder may include besides itself, bottom floor first. The services (geo/, view3d/)
# compute and hold their state: they know no panel and no control id (nothing of resources/).
declare -A allowed=(
  [platform]=""
  [engine]=""
  [filters]=""
  [projection]=""
  [codecs]="platform"
  [resources]="platform"
  [geo]="engine filters projection codecs platform"
  [view3d]="engine filters projection codecs platform"
  [display]="geo view3d engine filters projection codecs resources platform"
  [app]="display geo view3d engine filters projection codecs resources platform"
)
ours="${!allowed[*]}"
# Folders whose code may see Qt.
qt_ok="platform tests/platform"

bad=0
report() { echo "$1"; bad=1; }

check_file() {  # check_file FILE FOLDER(floor whose rules apply, or "" for none)
  local file=$1 floor=$2 line n target
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    case "$line" in
      *'#'*include*) ;;
      *) continue ;;
    esac
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|Qt[A-Za-z]+/)[^\>]*\> ]]; then
      local ok=0 q
      for q in $qt_ok; do [[ $file == $q/* ]] && ok=1; done
      [ $ok = 1 ] || report "$file:$n: Qt outside platform/: $line"
      continue
    fi
    [ -n "$floor" ] || continue
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z0-9]+)/ ]]; then
      target=${BASH_REMATCH[1]}
      [[ " $ours " == *" $target "* ]] || continue
      [ "$target" = "$floor" ] && continue
      [[ " ${allowed[$floor]} " == *" $target "* ]] && continue
      report "$file:$n: $floor/ may not include $target/: $line"
    fi
  done < "$file"
}

while IFS= read -r -d '' file; do
  file=${file#./}
  top=${file%%/*}
  floor=""
  if [ -n "${allowed[$top]+x}" ]; then
    floor=$top
  elif [ "$top" = tests ]; then
    sub=${file#tests/}
    sub=${sub%%/*}
    [ -n "${allowed[$sub]+x}" ] && floor=$sub
  fi
  check_file "$file" "$floor"
done < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)

[ $bad = 0 ] && echo "layers: every include points at its own floor or one below"
exit $bad
