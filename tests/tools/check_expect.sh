# What the tests of the tree checks share, sourced by each: a temporary folder for their trees
# (tmp, removed at exit), the failure flag (fail), and expect, which runs the check ($check) on a
# tree and compares its exit status and output.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

expect() {  # expect WANTED_STATUS TREE [TEXT...]: the check exits so, and prints every TEXT
  local wanted=$1 t=$2 out status text
  shift 2
  out=$("$check" "$t" 2>&1)
  status=$?
  if [ "$status" != "$wanted" ]; then
    echo "FAIL: $t: status $status, wanted $wanted"; echo "$out"; fail=1
    return
  fi
  for text in "$@"; do
    if [[ $out != *"$text"* ]]; then
      echo "FAIL: $t: output lacks '$text'"; echo "$out"; fail=1
    fi
  done
}
