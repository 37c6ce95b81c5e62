#!/usr/bin/env bash
# The floor check itself: it passes a tree that keeps the floors and fails, naming the line,
# on each way of breaking them.
set -u
check=${1:?path of check_layers.sh}
. "$(dirname "$0")/check_expect.sh"

tree() {  # tree NAME: a fresh tree that keeps the floors
  local t=$tmp/$1
  mkdir -p "$t"/{platform,engine,codecs,geo,display,app,tests/engine,tests/platform,bench}
  echo '#include <QWidget>' > "$t/platform/Ui.cpp"
  echo '#include "engine/Geometry.h"' > "$t/engine/Geometry.cpp"
  echo '#include "platform/UserInterface.h"' > "$t/codecs/Png.cpp"
  printf '#include "engine/Geometry.h"\n#include "codecs/Png.h"\n' > "$t/geo/Grid.cpp"
  printf '#include "geo/Grid.h"\n#include "view3d/OglView.h"\n' > "$t/display/View.cpp"
  printf '#include "display/View.h"\n#include <vector>\n' > "$t/app/Main.cpp"
  echo '#include "EngineTestSupport.h"' > "$t/tests/engine/T.cpp"
  echo '#include <QTest>' > "$t/tests/platform/T.cpp"
  echo "$t"
}

expect 0 "$(tree good)"

t=$(tree up); echo '#include "display/View.h"' >> "$t/geo/Grid.cpp"
expect 1 "$t" "geo/Grid.cpp:3: geo/ may not include display/"

t=$(tree pure); echo '#include "platform/UserInterface.h"' > "$t/engine/Decoder.cpp"
expect 1 "$t" "engine/Decoder.cpp:1: engine/ may not include platform/"

t=$(tree sibling); printf '#include "view3d/Mapping.h"\n' >> "$t/geo/Grid.cpp"
expect 1 "$t" "geo/ may not include view3d/"

t=$(tree services); echo '#include "resources/Panels.h"' >> "$t/geo/Grid.cpp"
mkdir -p "$t/view3d" "$t/tests/view3d"
echo '#include "resources/TessaviewIds.h"' > "$t/view3d/OglView.cpp"
echo '#include "resources/Panels.h"' > "$t/tests/view3d/T.cpp"
expect 1 "$t" "geo/Grid.cpp:3: geo/ may not include resources/"
expect 1 "$t" "view3d/OglView.cpp:1: view3d/ may not include resources/"
expect 1 "$t" "tests/view3d/T.cpp:1: view3d/ may not include resources/"
t=$(tree display); echo '#include "resources/Panels.h"' >> "$t/display/View.cpp"
expect 0 "$t"

t=$(tree qt); echo '  #  include <QtCore/QString>' > "$t/app/Qt.cpp"; echo '#include <QImage>' > "$t/bench/B.cpp"
expect 1 "$t" "app/Qt.cpp:1: Qt outside platform/"
expect 1 "$t" "bench/B.cpp:1: Qt outside platform/"

t=$(tree testfloor); echo '#include "app/Tessaview.h"' >> "$t/tests/engine/T.cpp"
expect 1 "$t" "tests/engine/T.cpp:2: engine/ may not include app/"

[ $fail = 0 ] && echo "check_layers: all cases as expected"
exit $fail
