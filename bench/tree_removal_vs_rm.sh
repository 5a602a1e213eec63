#!/bin/sh
# tree_removal_vs_rm.sh BUILD_DIR: D on a tree with the delete guard off,
# from the key to the listing painted again (tree_removal_bench), beside
# rm -rf of an identical tree, in /tmp, in the same run: a tree of 100,000
# empty files in 100 folders, and a flat folder of 100,000 empty files.
# Each round makes both trees afresh and times the two in turn, the order
# changing from round to round; the medians of 5 rounds are reported, with
# their ratio. The trees are removed afterwards.
set -e
build=$(cd "${1:?usage: tree_removal_vs_rm.sh BUILD_DIR}" && pwd)
tool="$build/bench/tree_removal_bench"
[ -x "$tool" ] || { echo "no $tool: build with make bench" >&2; exit 1; }
rounds=5

work=$(mktemp -d /tmp/jox-removal-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

# make_tree DIR FOLDERS FILES_EACH: FOLDERS folders of FILES_EACH empty
# files in DIR, or FILES_EACH files in DIR itself when FOLDERS is 0.
make_tree() {
  mkdir -p "$1"
  if [ "$2" -eq 0 ]; then
    (cd "$1" && seq -f "file%06g" 1 "$3" | xargs touch)
  else
    (cd "$1" && seq -f "d%03g" 1 "$2" | xargs mkdir &&
      for d in d*; do (cd "$d" && seq -f "file%04g" 1 "$3" | xargs touch); done)
  fi
}

seconds_of() {
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure LABEL FOLDERS FILES_EACH
measure() {
  : > "$work/jox.times"
  : > "$work/rm.times"
  round=1
  while [ $round -le $rounds ]; do
    mkdir "$work/listing"
    make_tree "$work/listing/tree" "$2" "$3"
    make_tree "$work/peer" "$2" "$3"
    sync
    if [ $((round % 2)) -eq 1 ]; then
      "$tool" "$work/listing" TREE >> "$work/jox.times"
      seconds_of rm -rf "$work/peer" >> "$work/rm.times"
    else
      seconds_of rm -rf "$work/peer" >> "$work/rm.times"
      "$tool" "$work/listing" TREE >> "$work/jox.times"
    fi
    rm -rf "$work/listing"
    round=$((round + 1))
  done
  jox=$(median < "$work/jox.times")
  rm_=$(median < "$work/rm.times")
  echo "$1: jox $jox s, rm -rf $rm_ s" |
    awk -v j="$jox" -v r="$rm_" '{ printf "  %s, jox / rm -rf %.2f\n", $0, j / r }'
}

echo "Removing a tree, medians of $rounds interleaved rounds:"
measure "100,000 empty files in 100 folders" 100 1000
measure "a flat folder of 100,000 empty files" 0 100000
