#!/bin/sh
# tree_removal_vs_rm.sh BUILD_DIR: D on a tree with the delete guard off,
# from the key to the listing painted again (tree_removal_bench), beside
# rm -rf of an identical tree, in /tmp, in the same run: a tree of 100,000
# empty files in 100 folders, and a flat folder of 100,000 empty files.
# Each round makes both trees afresh and times the two in turn, the order
# changing from round to round; the medians of 5 rounds are reported, with
# their ratio. The trees are removed afterwards.
set -e
. "$(dirname "$0")/lib/common.sh"
tool="$build/bench/tree_removal_bench"
built "$tool"
rounds=5

scratch_folder jox-removal-bench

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

# measure LABEL FOLDERS FILES_EACH
measure() {
  : > "$folder/jox.times"
  : > "$folder/rm.times"
  round=1
  while [ $round -le $rounds ]; do
    mkdir "$folder/listing"
    make_tree "$folder/listing/tree" "$2" "$3"
    make_tree "$folder/peer" "$2" "$3"
    sync
    if [ $((round % 2)) -eq 1 ]; then
      "$tool" "$folder/listing" TREE >> "$folder/jox.times"
      seconds_of rm -rf "$folder/peer" >> "$folder/rm.times"
    else
      seconds_of rm -rf "$folder/peer" >> "$folder/rm.times"
      "$tool" "$folder/listing" TREE >> "$folder/jox.times"
    fi
    rm -rf "$folder/listing"
    round=$((round + 1))
  done
  jox=$(median $(cat "$folder/jox.times"))
  rm_=$(median $(cat "$folder/rm.times"))
  echo "  $1: jox $jox s, rm -rf $rm_ s, jox / rm -rf $(ratio "$jox" "$rm_")"
}

echo "Removing a tree, medians of $rounds interleaved rounds:"
measure "100,000 empty files in 100 folders" 100 1000
measure "a flat folder of 100,000 empty files" 0 100000
