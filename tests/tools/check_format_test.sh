#!/usr/bin/env bash
# The format check itself: it passes a tree laid out as its .clang-format says and fails,
# naming the file, on a source laid out otherwise, wherever it stands (but under build/).
set -u
check=${1:?path of check_format.sh}
style=${2:?path of .clang-format}
. "$(dirname "$0")/check_expect.sh"

tree() {  # tree NAME: a fresh tree of well laid out sources
  local t=$tmp/$1
  mkdir -p "$t"/{engine,tests/engine,build/gen}
  cp "$style" "$t/.clang-format"
  printf 'int Twice(int x)\n{\n    return 2 * x;\n}\n' > "$t/engine/Twice.cpp"
  printf '#pragma once\nint Twice(int x);\n' > "$t/engine/Twice.h"
  printf 'int main()\n{\n    return 0;\n}\n' > "$t/tests/engine/T.c"
  # Generated files under build/ are not ours to lay out.
  printf 'int  f( ){return 0;}\n' > "$t/build/gen/Ids.h"
  echo "$t"
}

expect 0 "$(tree good)"
t=$(tree indent); printf 'int Twice(int x)\n{\n  return 2 * x;\n}\n' > "$t/engine/Twice.cpp"
expect 1 "$t" "engine/Twice.cpp: not laid out"
t=$(tree brace); printf '#pragma once\nint Twice(int x) { return 2 * x; }\nint f(int *p)\n{ return *p; }\n' > "$t/engine/Twice.h"
expect 1 "$t" "engine/Twice.h: not laid out"
t=$(tree pointer); printf 'int main()\n{\n    int* p = nullptr;\n    return p ? 1 : 0;\n}\n' > "$t/tests/engine/T.c"
expect 1 "$t" "tests/engine/T.c: not laid out"
t=$(tree long); printf 'int Twice(int x)\n{\n    return x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x + x - 22 * x;\n}\n' > "$t/engine/Twice.cpp"
expect 1 "$t" "engine/Twice.cpp: not laid out"

# Many files at once: each one laid out otherwise is named, wherever it falls among the others.
t=$(tree many)
for i in $(seq 100); do printf 'int F%d()\n{\n    return %d;\n}\n' "$i" "$i" > "$t/engine/F$i.cpp"; done
printf 'int F7() { return 7; }\n' > "$t/engine/F7.cpp"
printf 'int F93()\n{\n  return 93;\n}\n' > "$t/engine/F93.cpp"
expect 1 "$t" "engine/F7.cpp: not laid out" "engine/F93.cpp: not laid out"
# A style clang-format cannot read fails the check, however well the files are laid out.
t=$(tree style); printf 'BasedOnStyle: NoSuchStyle\n' > "$t/.clang-format"
expect 1 "$t" "NoSuchStyle"

[ $fail = 0 ] && echo "check_format_test: every case as expected"
exit $fail
