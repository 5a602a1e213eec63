#!/bin/sh
# alias_collisions.sh BUILD_DIR: names made to share one alias cost no more
# to settle than ordinary names (alias_bench).
set -e
build=$(cd "${1:?usage: alias_collisions.sh BUILD_DIR}" && pwd)
tool="$build/bench/alias_bench"
[ -x "$tool" ] || { echo "no $tool: build with make bench" >&2; exit 1; }
"$tool" 100000
