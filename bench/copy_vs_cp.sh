#!/bin/sh
# copy_vs_cp.sh BUILD_DIR: the copy engine (bench/copy_bench) beside cp, on
# the same disk (a folder in ${JOX_BENCH_DIR:-/tmp}), the runs interleaved,
# medians of ${ROUNDS:-5}:
#   1. a 1 GiB file copied: the engine; cp; cp and then `sync` of the copy,
#      which is where the engine's copy is when it reports success (flushed
#      to the disk, so that a move may delete its source);
#   2. a 1 GiB file moved from one folder to another: the engine's move (the
#      copy, then the source deleted); cp, sync and rm; and mv, a rename,
#      for what a move costs without copying;
#   3. 1,000 files of 4 KiB copied one by one: the engine (one copyFile each
#      in one process); cp started once per file; cp once for all of them;
#   4. where /dev/shm has room, a 1 GiB file from there (another file
#      system, which the kernel does not copy to the disk by itself, so the
#      bytes go through the engine's buffer) beside cp and cp with sync.
# Every run starts after a sync, with the source in the page cache. The
# files are removed afterwards.
set -e
build=${1:?usage: copy_vs_cp.sh BUILD_DIR}
tool="$(cd "$build" && pwd)/bench/copy_bench"
[ -x "$tool" ] || { echo "no $tool: build with make bench" >&2; exit 1; }
rounds=${ROUNDS:-5}

folder=$(mktemp -d "${JOX_BENCH_DIR:-/tmp}/jox-copy-bench-XXXXXX")
trap 'rm -rf "$folder"' EXIT
trap 'exit 1' INT TERM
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

now() { date +%s%N; }
seconds() { echo "$1 $2" | awk '{ printf "%.4f", ($2 - $1) / 1e9 }'; }
median() {
  echo "$1" | tr ' ' '\n' | grep . | sort -n |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { echo "$1 $2" | awk '{ printf "%.2f", $1 / $2 }'; }

# ---- 1 GiB copy
engine='' engineData='' engineFinish='' cpPlain='' cpSynced=''
r=0
while [ $r -lt "$rounds" ]; do
  rm -f copy.bin; sync
  start=$(now); split=$("$tool" "$folder" copy); end=$(now)
  engine="$engine $(seconds "$start" "$end")"
  engineData="$engineData ${split% *}"
  engineFinish="$engineFinish ${split#* }"
  cmp source.bin copy.bin
  rm -f copy.bin; sync
  start=$(now); cp source.bin copy.bin; end=$(now)
  cpPlain="$cpPlain $(seconds "$start" "$end")"
  rm -f copy.bin; sync
  start=$(now); cp source.bin copy.bin; sync copy.bin; end=$(now)
  cpSynced="$cpSynced $(seconds "$start" "$end")"
  r=$((r + 1))
done
rm -f copy.bin

# ---- 1 GiB move between folders
mv source.bin a/source.bin
engineMove='' cpMove='' mvMove=''
r=0
while [ $r -lt "$rounds" ]; do
  sync
  start=$(now); "$tool" "$folder" move > /dev/null; end=$(now)
  engineMove="$engineMove $(seconds "$start" "$end")"
  if [ -e a/source.bin ] || [ "$(stat -c %s b/source.bin)" != 1073741824 ]; then
    echo "copy_vs_cp.sh: the engine's move did not move" >&2; exit 1
  fi
  mv b/source.bin a/source.bin; sync
  start=$(now); cp a/source.bin b/source.bin; sync b/source.bin; rm a/source.bin; end=$(now)
  cpMove="$cpMove $(seconds "$start" "$end")"
  mv b/source.bin a/source.bin; sync
  start=$(now); mv a/source.bin b/source.bin; end=$(now)
  mvMove="$mvMove $(seconds "$start" "$end")"
  mv b/source.bin a/source.bin
  r=$((r + 1))
done
rm -f a/source.bin

# ---- 1,000 files of 4 KiB, one by one
engineMany='' cpEach='' cpAll=''
r=0
while [ $r -lt "$rounds" ]; do
  rm -rf out; mkdir out; sync
  start=$(now); "$tool" "$folder" many 1000 > /dev/null; end=$(now)
  engineMany="$engineMany $(seconds "$start" "$end")"
  cmp small/f0999.bin out/f0999.bin
  rm -rf out; mkdir out; sync
  start=$(now); for file in small/*; do cp "$file" out/; done; end=$(now)
  cpEach="$cpEach $(seconds "$start" "$end")"
  rm -rf out; mkdir out; sync
  start=$(now); cp small/* out/; end=$(now)
  cpAll="$cpAll $(seconds "$start" "$end")"
  r=$((r + 1))
done

# ---- 1 GiB from another file system
crossEngine='' crossData='' crossCp='' crossSynced=''
shm=''
if [ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 2097152 ]; then
  shm=$(mktemp -d /dev/shm/jox-copy-bench-XXXXXX)
  trap 'rm -rf "$folder" "$shm"' EXIT
  head -c 1073741824 /dev/urandom > "$shm/source.bin"
  ln -s "$shm/source.bin" source.bin
  r=0
  while [ $r -lt "$rounds" ]; do
    rm -f copy.bin; sync
    start=$(now); split=$("$tool" "$folder" copy); end=$(now)
    crossEngine="$crossEngine $(seconds "$start" "$end")"
    crossData="$crossData ${split% *}"
    cmp source.bin copy.bin
    rm -f copy.bin; sync
    start=$(now); cp source.bin copy.bin; end=$(now)
    crossCp="$crossCp $(seconds "$start" "$end")"
    rm -f copy.bin; sync
    start=$(now); cp source.bin copy.bin; sync copy.bin; end=$(now)
    crossSynced="$crossSynced $(seconds "$start" "$end")"
    r=$((r + 1))
  done
  rm -f copy.bin source.bin
fi

e=$(median "$engine") ed=$(median "$engineData") ef=$(median "$engineFinish")
c=$(median "$cpPlain") cs=$(median "$cpSynced")
em=$(median "$engineMove") cm=$(median "$cpMove") mm=$(median "$mvMove")
en=$(median "$engineMany") ce=$(median "$cpEach") ca=$(median "$cpAll")
perFile() { echo "$1" | awk '{ printf "%.3f ms", $1 }'; }

echo "1 GiB copy, median of $rounds (seconds):"
echo "  engine, whole copy           $e   (data $ed, flush and rename $ef)"
echo "  cp                           $c"
echo "  cp and sync of the copy      $cs"
echo "  engine / cp                  $(ratio "$e" "$c")"
echo "  engine / (cp and sync)       $(ratio "$e" "$cs")"
echo "  engine's data alone / cp     $(ratio "$ed" "$c")"
echo "1 GiB move between folders, median of $rounds (seconds):"
echo "  engine (copy, then delete)   $em"
echo "  cp, sync, rm                 $cm"
echo "  mv (a rename)                $mm"
echo "  engine / (cp, sync, rm)      $(ratio "$em" "$cm")"
echo "1,000 files of 4 KiB one by one, median of $rounds (per file):"
echo "  engine                       $(perFile "$en")"
echo "  cp, once per file            $(perFile "$ce")"
echo "  cp, once for all             $(perFile "$ca")"
echo "  engine / cp per file         $(ratio "$en" "$ce")"
if [ -n "$shm" ]; then
  xe=$(median "$crossEngine") xd=$(median "$crossData") xc=$(median "$crossCp") xs=$(median "$crossSynced")
  echo "1 GiB from /dev/shm to the disk, median of $rounds (seconds):"
  echo "  engine, whole copy           $xe   (data $xd)"
  echo "  cp                           $xc"
  echo "  cp and sync of the copy      $xs"
  echo "  engine / cp                  $(ratio "$xe" "$xc")"
  echo "  engine / (cp and sync)       $(ratio "$xe" "$xs")"
  echo "  engine's data alone / cp     $(ratio "$xd" "$xc")"
fi
