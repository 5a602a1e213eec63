#!/bin/sh
# find_one.sh BUILD_DIR: findFirst of one name in a folder of 100,000
# numbered files (find_one_bench), by a name of its own and by an alias.
set -e
build=$(cd "${1:?usage: find_one.sh BUILD_DIR}" && pwd)
tool="$build/bench/find_one_bench"
[ -x "$tool" ] || { echo "no $tool: build with make bench" >&2; exit 1; }
folder=$(mktemp -d /tmp/jox-find-one-XXXXXX)
trap 'rm -rf "$folder"' EXIT
trap 'exit 1' INT TERM
(cd "$folder" && seq -f 'file%06g.txt' 0 99999 | xargs touch && touch readme.txt)
"$tool" "$folder" readme.txt
