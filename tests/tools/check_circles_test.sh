#!/usr/bin/env bash
# The circle check itself: it passes a tree whose rooms include one another only one way, and
# fails, naming the rooms and the includes, on each kind of circle and on a listed pair that no
# longer includes each other.
set -u
check=${1:?path of check_circles.sh}
. "$(dirname "$0")/check_expect.sh"

tree() {  # tree NAME: a fresh tree without circles
  local t=$tmp/$1
  mkdir -p "$t"/{platform,engine,display,app,tests/app,bench}
  echo '#include "platform/Ui.h"' > "$t/platform/Ui.cpp"
  echo '#include <vector>' > "$t/platform/Ui.h"
  # The listed pair of the 3D control: its two rooms include each other.
  echo '#include "platform/OglPlotInternal.h"' > "$t/platform/OglPlot.cpp"
  echo '#include <string>' > "$t/platform/OglPlot.h"
  echo '#include "platform/OglPlot.h"' > "$t/platform/OglPlotInternal.h"
  # A room's header and source include each other's names; that is one room.
  printf '#include "engine/Geometry.h"\n#include "Decoder.h"\n' > "$t/engine/Geometry.cpp"
  echo '#include "engine/Geometry.h"' > "$t/engine/Geometry.h"
  echo '#include <cstdint>' > "$t/engine/Decoder.h"
  printf '#include "display/View.h"\n#include "engine/Geometry.h"\n' > "$t/display/View.cpp"
  echo '#include "resources/TessaviewIds.h"' > "$t/display/View.h"  # generated: not in the tree
  printf '#include "app/Window.h"\n#include "display/View.h"\n#include "app/Settings.h"\n' \
    > "$t/app/Window.cpp"
  : > "$t/app/Window.h"
  echo '#include "platform/Ui.h"' > "$t/app/Settings.cpp"
  : > "$t/app/Settings.h"
  # Tests and benchmarks may include anything of the tree, and each other.
  printf '#include "app/Window.h"\n#include "Other.h"\n' > "$t/tests/app/Support.cpp"
  echo '#include "Support.h"' > "$t/tests/app/Other.cpp"
  : > "$t/tests/app/Support.h"
  : > "$t/tests/app/Other.h"
  echo '#include "bench/B.h"' > "$t/bench/A.cpp"
  echo '#include "bench/A.h"' > "$t/bench/B.cpp"
  : > "$t/bench/A.h"
  : > "$t/bench/B.h"
  echo "$t"
}

refuse() {  # refuse TREE TEXT: the check's output must not hold TEXT
  local out
  out=$("$check" "$1" 2>&1)
  if [[ $out == *"$2"* ]]; then
    echo "FAIL: $1: output holds '$2'"; echo "$out"; fail=1
  fi
}

expect 0 "$(tree good)" "circles: no rooms include each other"

# Two rooms, each source including the other's header.
t=$(tree two); echo '#include "app/Window.h"' >> "$t/app/Settings.cpp"
expect 1 "$t" "circle: app/Settings app/Window" \
  'app/Settings.cpp:2: #include "app/Window.h"' 'app/Window.cpp:3: #include "app/Settings.h"'

# Round three rooms of three folders, one arrow an include of a header beside the file.
t=$(tree three); echo '#include "app/Settings.h"' >> "$t/engine/Decoder.h"
echo '#include "display/View.h"' >> "$t/app/Settings.h"
printf '#include "engine/Geometry.h"\n#include "Decoder.h"\n' > "$t/display/View.h"
: > "$t/display/Decoder.h"  # beside display/View.h: the include there means this one
expect 1 "$t" "circle: app/Settings display/View engine/Decoder engine/Geometry" \
  'engine/Geometry.cpp:2: #include "Decoder.h"' 'engine/Decoder.h:2: #include "app/Settings.h"'
refuse "$t" "display/Decoder"

# A listed pair is one room: a circle through a third room and both rooms of the pair is a circle.
t=$(tree pair); echo '#include "platform/Ui.h"' >> "$t/platform/OglPlotInternal.h"
echo '#include "platform/OglPlot.h"' >> "$t/platform/Ui.cpp"
expect 1 "$t" "circle: platform/OglPlot platform/OglPlotInternal platform/Ui" \
  'platform/Ui.cpp:2: #include "platform/OglPlot.h"' \
  'platform/OglPlotInternal.h:2: #include "platform/Ui.h"'
refuse "$t" 'platform/OglPlot.cpp:1: #include "platform/OglPlotInternal.h"'

# A listed pair whose rooms include each other only one way any more.
t=$(tree stale); echo '#include "platform/Ui.h"' > "$t/platform/OglPlotInternal.h"
expect 1 "$t" "allowed pair platform/OglPlot <-> platform/OglPlotInternal: they no longer include"

# Two rooms of one folder under a path with dots, and a circle made through a header only room.
t=$(tree dots); echo '#include "../app/Window.h"' > "$t/display/Only.h"
echo '#include "display/Only.h"' >> "$t/app/Window.h"
echo '#include "./Only.h"' >> "$t/display/View.h"
expect 1 "$t" "circle: app/Window display/Only display/View" \
  'display/Only.h:1: #include "../app/Window.h"'

[ $fail = 0 ] && echo "check_circles: all cases as expected"
exit $fail
