#!/bin/sh
# keys_in_big_folder.sh BUILD_DIR: the time from a key to the screen in a
# folder of 100,000 numbered files (keys_bench): Down and H beside the first
# paint of the listing and one stat, and Down after another program changed
# the folder.
set -e
build=$(cd "${1:?usage: keys_in_big_folder.sh BUILD_DIR}" && pwd)
tool="$build/bench/keys_bench"
[ -x "$tool" ] || { echo "no $tool: build with make bench" >&2; exit 1; }
folder=$(mktemp -d /tmp/jox-keys-XXXXXX)
trap 'rm -rf "$folder"' EXIT
trap 'exit 1' INT TERM
(cd "$folder" && seq -f 'file%06g.txt' 0 99999 | xargs touch)
"$tool" "$folder"
