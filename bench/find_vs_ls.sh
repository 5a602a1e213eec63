#!/bin/sh
# find_vs_ls.sh BUILD_DIR: a folder of 100,000 files in /tmp, listed by
# find_bench (findFirst/findNext with all a listing shows) and by ls -lU
# (no sorting), each twice in turn; the second run of each is reported, with
# its peak memory. Then, where tmux is there, the peak memory of jox itself
# showing that folder. The names are long ones of one prefix, the hardest
# case for short names: every one needs an alias, and they crowd the same
# tails. The folder is removed afterwards.
set -e
. "$(dirname "$0")/lib/common.sh"
tool="$build/bench/find_bench"
built "$tool"

scratch_folder jox-find-bench
seq -f "holiday photo %06g.jpeg" 1 100000 | (cd "$folder" && xargs -d '\n' touch)

# Runs a command, prints "SECONDS PEAK_KIB".
timed() {
  start=$(date +%s%N)
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%M" -o "$folder.peak" "$@" > /dev/null
    peak=$(cat "$folder.peak")
    rm -f "$folder.peak"
  else
    "$@" > /dev/null
    peak="?"
  fi
  end=$(date +%s%N)
  echo "$start $end $peak" | awk '{ printf "%.3f %s", ($2 - $1) / 1e9, $3 }'
}

for run in 1 2; do
  find_=$(timed "$tool" "$folder")
  ls_=$(timed ls -lU "$folder")
done
"$tool" "$folder"

echo "100,000 entries, second of two runs each (seconds, peak KiB):"
echo "  find_bench (whole process)  $find_"
echo "  ls -lU                      $ls_"
echo "$find_ $ls_" | awk '{ printf "  ls time / find_bench time: %.2f\n", $3 / $1 }'

if command -v tmux > /dev/null && [ -x "$build/jox" ]; then
  socket="jox-find-bench-$$"
  # A configuration of the user's on a drive of its own.
  config=$(mktemp -d /tmp/jox-find-bench-config-XXXXXX)
  user_configuration "$config"
  tmux -L "$socket" new-session -d -x 100 -y 30 \
    "cd $folder && exec env JOX_DRIVES=C=$folder,Z=$config XDG_CONFIG_HOME=$config $build/jox"
  tries=0
  until tmux -L "$socket" capture-pane -p 2> /dev/null | grep -q "FILES  :  100000"; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] && tmux -L "$socket" has-session 2> /dev/null || break
    sleep 0.1
  done
  pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  tmux -L "$socket" send-keys Escape
  sleep 0.3
  tmux -L "$socket" kill-server 2> /dev/null || true
  rm -rf "$config"
  echo "  jox showing the folder: peak $peak KiB (8 MiB is 8192)"
fi
