#!/bin/sh
# alias_collisions.sh BUILD_DIR: names made to share one alias cost no more
# to settle than ordinary names (alias_bench).
set -e
. "$(dirname "$0")/lib/common.sh"
tool="$build/bench/alias_bench"
built "$tool"
"$tool" 100000
