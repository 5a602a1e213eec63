#!/bin/sh
# find_one.sh BUILD_DIR: findFirst of one name in a folder of 100,000
# numbered files (find_one_bench), by a name of its own and by an alias.
set -e
. "$(dirname "$0")/lib/common.sh"
tool="$build/bench/find_one_bench"
built "$tool"
scratch_folder jox-find-one
numbered_files "$folder" 100000
touch "$folder/readme.txt"
"$tool" "$folder" readme.txt
