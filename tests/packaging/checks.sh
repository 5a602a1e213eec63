# Sourced by the packaging tests: `fail` says what failed and counts it,
# `scratch_folder` makes $dir, a folder of the test's own removed when it
# ends, and `finish WHAT` ends the test, the number of failures its status.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

scratch_folder() {
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
}

finish() {
  [ "$failures" = 0 ] && echo "$1: all passed"
  exit "$failures"
}
