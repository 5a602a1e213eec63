#!/bin/sh
# keys_in_big_folder.sh BUILD_DIR: the time from a key to the screen in a
# folder of 100,000 numbered files (keys_bench): Down and H beside the first
# paint of the listing and one stat, and Down after another program changed
# the folder.
set -e
. "$(dirname "$0")/lib/common.sh"
tool="$build/bench/keys_bench"
built "$tool"
scratch_folder jox-keys
numbered_files "$folder" 100000
"$tool" "$folder"
