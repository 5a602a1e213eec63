#!/bin/sh
# copy_vs_cp.sh BUILD_DIR: the copy and move keys (bench/copy_bench, each
# command from its key to the listing repainted) beside cp, on the same disk
# (a folder in ${JOX_BENCH_DIR:-/tmp}), the runs interleaved, medians of
# ${ROUNDS:-5}:
#   1. a 1 GiB file copied with C; cp; and cp followed by `sync` of the
#      copy, for what waiting for the disk would cost. C puts the copy in
#      place whole without waiting for the disk, as cp does. Target: C
#      within 1.1 times cp.
#   2. a 1 GiB file moved from one folder to another with M (the copy
#      flushed to the disk, then the source deleted); cp, sync and rm, which
#      is the same work; and mv, a rename, for what a move costs without
#      copying;
#   3. 1,000 files of 4 KiB copied one by one with C (each one a rescan of
#      the folder of 1,000 files and a repaint too); cp started once per
#      file; cp once for all of them;
#   4. where /dev/shm has room, a 1 GiB file from there (another file
#      system, which the kernel does not copy to the disk by itself, so the
#      bytes go through the copy's buffer) with C beside cp.
# Every run starts after a sync, with the source in the page cache. The
# files are removed afterwards.
set -e
. "$(dirname "$0")/lib/common.sh"
tool="$build/bench/copy_bench"
built "$tool"
rounds=${ROUNDS:-5}

scratch_folder jox-copy-bench "${JOX_BENCH_DIR:-/tmp}"
cd "$folder"
head -c 1073741824 /dev/urandom > source.bin
mkdir a b small
i=0
while [ $i -lt 1000 ]; do
  name=$(printf 'f%04d.bin' $i)
  head -c 4096 /dev/urandom > "small/$name"
  i=$((i + 1))
done
sync

# The peers that are more than one command.
cp_and_sync() { cp source.bin copy.bin; sync copy.bin; }
cp_sync_rm() { cp a/source.bin b/source.bin; sync b/source.bin; rm a/source.bin; }
cp_each() { for file in small/*; do cp "$file" out/; done; }

# copy_rounds [synced]: $rounds rounds of source.bin copied to copy.bin with
# C, with cp and, when asked, with cp and a sync of the copy; the seconds in
# keyTimes, cpTimes and syncedTimes.
copy_rounds() {
  keyTimes='' cpTimes='' syncedTimes=''
  r=0
  while [ $r -lt "$rounds" ]; do
    rm -f copy.bin; sync
    keyTimes="$keyTimes $("$tool" "$folder" copy)"
    cmp source.bin copy.bin
    rm -f copy.bin; sync
    cpTimes="$cpTimes $(seconds_of cp source.bin copy.bin)"
    if [ "${1:-}" = synced ]; then
      rm -f copy.bin; sync
      syncedTimes="$syncedTimes $(seconds_of cp_and_sync)"
    fi
    r=$((r + 1))
  done
  rm -f copy.bin
}

# ---- 1 GiB copy
copy_rounds synced
keyCopy=$keyTimes cpPlain=$cpTimes cpSynced=$syncedTimes

# ---- 1 GiB move between folders
mv source.bin a/source.bin
keyMove='' cpMove='' mvMove=''
r=0
while [ $r -lt "$rounds" ]; do
  sync
  keyMove="$keyMove $("$tool" "$folder" move)"
  if [ -e a/source.bin ] || [ "$(stat -c %s b/source.bin)" != 1073741824 ]; then
    echo "copy_vs_cp.sh: M did not move" >&2; exit 1
  fi
  mv b/source.bin a/source.bin; sync
  cpMove="$cpMove $(seconds_of cp_sync_rm)"
  mv b/source.bin a/source.bin; sync
  mvMove="$mvMove $(seconds_of mv a/source.bin b/source.bin)"
  mv b/source.bin a/source.bin
  r=$((r + 1))
done
rm -f a/source.bin

# ---- 1,000 files of 4 KiB, one by one
keyMany='' cpEach='' cpAll=''
r=0
while [ $r -lt "$rounds" ]; do
  rm -rf out; mkdir out; sync
  keyMany="$keyMany $("$tool" "$folder" many 1000)"
  cmp small/f0999.bin out/f0999.bin
  rm -rf out; mkdir out; sync
  cpEach="$cpEach $(seconds_of cp_each)"
  rm -rf out; mkdir out; sync
  cpAll="$cpAll $(seconds_of cp small/* out/)"
  r=$((r + 1))
done

# ---- 1 GiB from another file system
shm=''
if [ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 2097152 ]; then
  shm=$(mktemp -d /dev/shm/jox-copy-bench-XXXXXX)
  trap 'rm -rf "$folder" "$shm"' EXIT
  head -c 1073741824 /dev/urandom > "$shm/source.bin"
  ln -s "$shm/source.bin" source.bin
  copy_rounds
  crossKey=$keyTimes crossCp=$cpTimes
  rm -f source.bin
fi

kc=$(median $keyCopy) c=$(median $cpPlain) cs=$(median $cpSynced)
km=$(median $keyMove) cm=$(median $cpMove) mm=$(median $mvMove)
kn=$(median $keyMany) ce=$(median $cpEach) ca=$(median $cpAll)
perFile() { echo "$1" | awk '{ printf "%.3f ms", $1 }'; }

echo "1 GiB copy, median of $rounds (seconds):"
echo "  C, key to listing            $kc"
echo "  cp                           $c"
echo "  cp and sync of the copy      $cs"
echo "  C / cp                       $(ratio "$kc" "$c")   (target 1.10)"
echo "1 GiB move between folders, median of $rounds (seconds):"
echo "  M, key to listing            $km"
echo "  cp, sync, rm                 $cm"
echo "  mv (a rename)                $mm"
echo "  M / (cp, sync, rm)           $(ratio "$km" "$cm")"
echo "1,000 files of 4 KiB one by one, median of $rounds (per file):"
echo "  C, key to listing            $(perFile "$kn")"
echo "  cp, once per file            $(perFile "$ce")"
echo "  cp, once for all             $(perFile "$ca")"
echo "  C / cp per file              $(ratio "$kn" "$ce")"
if [ -n "$shm" ]; then
  xk=$(median $crossKey) xc=$(median $crossCp)
  echo "1 GiB from /dev/shm to the disk, median of $rounds (seconds):"
  echo "  C, key to listing            $xk"
  echo "  cp                           $xc"
  echo "  C / cp                       $(ratio "$xk" "$xc")"
fi
