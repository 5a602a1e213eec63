#!/bin/sh
# launch_vs_paint.sh BUILD_DIR: in a folder of 10,000 entries, the time from
# a command key to its child running and from the child's end to the listing
# repainted (the entry table released before the child and reserved again
# by the rescan after it), each beside the first paint of that folder, in
# the same run: launch_bench, medians of 15 interleaved rounds, as ratios.
# Fails when either takes more than 1.5 times the first paint.
set -e
. "$(dirname "$0")/lib/common.sh"
tool="$build/bench/launch_bench"
built "$tool"
"$tool"
