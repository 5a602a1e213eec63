#!/bin/sh
# copy_vs_cp.sh BUILD_DIR: a 1 GiB copy through the program's streams
# (copy_bench: byte by byte as the copy engine does it, and in blocks of the
# copy buffer for comparison) beside cp, on the same file in /tmp, and a
# block copy (dd, 64 KiB blocks) for what the kernel alone takes.
# The page cache cannot be dropped here, so each runs twice, in turn, after
# a sync, and the second run of each is reported. The files are removed
# afterwards.
set -e
build=${1:?usage: copy_vs_cp.sh BUILD_DIR}
tool="$build/bench/copy_bench"
[ -x "$tool" ] || { echo "no $tool: build with make bench" >&2; exit 1; }

folder=$(mktemp -d /tmp/jox-copy-bench-XXXXXX)
trap 'rm -rf "$folder"' EXIT
trap 'exit 1' INT TERM
head -c 1073741824 /dev/urandom > "$folder/source.bin"

# Runs a command on a clean page cache and prints the seconds it took.
timed() {
  rm -f "$folder/copy.bin" "$folder/cp.bin"
  sync
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo "$start $end" | awk '{ printf "%.3f", ($2 - $1) / 1e9 }'
}

for run in 1 2; do
  bytes=$(timed "$tool" "$folder")
  cmp "$folder/source.bin" "$folder/copy.bin"
  records=$(timed "$tool" "$folder" records)
  cmp "$folder/source.bin" "$folder/copy.bin"
  cp_=$(timed cp "$folder/source.bin" "$folder/cp.bin")
  dd_=$(timed dd if="$folder/source.bin" of="$folder/cp.bin" bs=64k status=none)
done

echo "1 GiB copy, second of two runs each:"
echo "  getByte/putByte loop      $bytes s"
echo "  readRecords/writeRecords  $records s"
echo "  cp                        $cp_ s"
echo "  dd, 64 KiB blocks         $dd_ s"
echo "$cp_ $bytes $records" | awk '{ printf "  speed of cp reached: byte loop %.2f, records %.2f\n", $1 / $2, $1 / $3 }'
