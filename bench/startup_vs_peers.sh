#!/bin/sh
# startup_vs_peers.sh BUILD_DIR: jox beside nnn and mc (Debian's; installed
# here when missing and run as root, skipped when still missing) and beside
# bare_floor, which only reads the folder, stats every entry on one thread
# and paints one page. In tmux, the same way for every program:
#   - the time from start to the first whole screen (polling the pane until
#     the screen shows its mark), in folders of 10,000 and 100,000 empty
#     files, 100,000 files that each carry a user.DOSATTRIB record, and a
#     folder of 10 files inside the folder of 100,000; every program in
#     turn (the order rotating from round to round), 7 rounds after a
#     warm-up, medians and their ratios; once on all
#     the processors of this machine and once pinned to 2 of them (taskset),
#     with tmux and this script on the other processors;
#   - the bytes sent to the terminal for one Down key inside the first page;
#   - CPU time and wake-ups (context switches) of the idle program over 10 s;
#   - peak memory (VmHWM) in the 100,000-entry folders.
# ROUNDS in the environment sets another number of rounds.
set -e
. "$(dirname "$0")/lib/common.sh"
jox="$build/jox"
floor="$build/bench/bare_floor"
marker="$build/bench/mark_dos_attrib"
rounds=${ROUNDS:-7}
built "$jox" "$floor" "$marker"
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

for peer in nnn mc; do
  command -v "$peer" >/dev/null 2>&1 && continue
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing $peer"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$peer" >/dev/null 2>&1 ||
      { apt-get update -qq >/dev/null 2>&1 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$peer" >/dev/null 2>&1; } || true
  fi
  command -v "$peer" >/dev/null 2>&1 || echo "$peer is missing: skipped"
done

scratch_folder jox-startup-bench
socket="jox-startup-bench-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# jox starts with a configuration of the user's, found where the lookup
# ends (every slot empty), so that it does not ask where the file is.
user_configuration "$folder/config"

# e10000, e100000: empty files; a100000: the same with a record each;
# e100000/small: 10 files in a folder beside 100,000 others.
for count in 10000 100000; do
  mkdir "$folder/e$count"
  numbered_files "$folder/e$count" "$count"
done
cp -a "$folder/e100000" "$folder/a100000"
"$marker" "$folder/a100000" 0x20 >/dev/null
mkdir "$folder/e100000/small"
(cd "$folder/e100000/small" && seq -f 'part%02g.txt' 0 9 | xargs touch)

tmux_ new-session -d -s bench -x 80 -y 25 'sleep 100000'
tmux_ set -g remain-on-exit on

ms() { echo $(( $(date +%s%N) / 1000000 )); }

# start FOLDER MARK COMMAND: starts COMMAND in FOLDER and prints the
# milliseconds until the pane shows MARK ("exited" when the program ended
# first, "timeout" after 60 s).
start() {
  begin=$(ms)
  tmux_ respawn-pane -k -t bench -c "$1" "exec $3"
  while ! tmux_ capture-pane -p -t bench | grep -q -- "$2"; do
    if [ "$(tmux_ display -p -t bench '#{pane_dead}')" = 1 ]; then echo exited; return; fi
    if [ $(( $(ms) - begin )) -gt 60000 ]; then echo timeout; return; fi
  done
  echo $(( $(ms) - begin ))
}

pane_pid() { tmux_ display -p -t bench '#{pane_pid}'; }
switches() { awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }' "/proc/$1/status"; }
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

programs="jox bare_floor"
command -v nnn >/dev/null 2>&1 && programs="$programs nnn"
command -v mc >/dev/null 2>&1 && programs="$programs mc"

command_of() {
  case $1 in
    jox) echo "env XDG_CONFIG_HOME=$folder/config $jox" ;;
    bare_floor) echo "$floor ." ;;
    nnn) echo "nnn" ;;
    mc) echo "mc" ;;
  esac
}
# mark_of PROGRAM ENTRIES: what its first whole screen shows.
mark_of() {
  case $1 in
    jox) echo "FILES  :  $2" ;;
    bare_floor) echo "ENTRIES  :  $(($2 + 2))" ;;
    nnn) echo "1/$2 " ;;
    mc) if [ "$2" = 10 ]; then echo "part00.txt"; else echo "file000010.txt"; fi ;;
  esac
}

# Each case: a name, its folder below $folder, its entries, the programs.
# mc takes seconds where the others take milliseconds; it runs where it
# shows the order of things, not in every case.
cases="e10000:e10000:10000:all e100000:e100000:100001:all a100000:a100000:100000:nomc small:e100000/small:10:nomc"
runs="$folder/runs"
: > "$runs"

measure() {  # measure PINNING ("" or a taskset prefix) LABEL
  for c in $cases; do
    IFS=: read -r name sub count who <<EOF2
$c
EOF2
    for p in $programs; do
      [ "$p" = mc ] && [ "$who" = nomc ] && continue
      start "$folder/$sub" "$(mark_of "$p" "$count")" "$1$(command_of "$p")" >/dev/null
    done
  done
  round=1
  while [ $round -le "$rounds" ]; do
    for c in $cases; do
      IFS=: read -r name sub count who <<EOF2
$c
EOF2
      for p in $(rotate "$programs" "$round"); do
        [ "$p" = mc ] && [ "$who" = nomc ] && continue
        t=$(start "$folder/$sub" "$(mark_of "$p" "$count")" "$1$(command_of "$p")")
        echo "$2 $name $p $t" >> "$runs"
        if [ "$round" = 1 ] && [ "$2" = all ] && [ "$count" -ge 100000 ]; then
          echo "$name $p $(peak_kib "$(pane_pid)")" >> "$folder/peaks"
        fi
      done
    done
    round=$((round + 1))
  done
}

cpus=$(nproc)
measure "" all
if [ "$cpus" -gt 2 ]; then
  # The programs get processors 0 and 1 to themselves: tmux and this
  # script, which polls the pane without pause, go to the others, as on a
  # machine of 2 cores they would share them with whatever program is
  # measured, a program of two threads more than one of one.
  harness="2-$((cpus - 1))"
  taskset -a -p -c "$harness" "$(tmux_ display -p '#{pid}')" >/dev/null
  taskset -p -c "$harness" $$ >/dev/null
  measure "taskset -c 0,1 " two
fi

median_of() {  # median_of LABEL CASE PROGRAM
  median $(awk -v l="$1" -v c="$2" -v p="$3" '$1 == l && $2 == c && $3 == p { print $4 }' "$runs")
}

report() {  # report LABEL TITLE
  echo "first whole screen, $2 (medians of $rounds interleaved rounds, ms):"
  printf '  %-9s' case
  for p in $programs; do printf ' %10s' "$p"; done
  printf '   %8s %8s\n' jox/nnn jox/floor
  for c in $cases; do
    name=${c%%:*}
    printf '  %-9s' "$name"
    for p in $programs; do
      m=$(median_of "$1" "$name" "$p")
      printf ' %10s' "${m:--}"
    done
    j=$(median_of "$1" "$name" jox)
    printf '   %8s %8s\n' "$(ratio "$j" "$(median_of "$1" "$name" nnn)")" \
      "$(ratio "$j" "$(median_of "$1" "$name" bare_floor)")"
  done
}

report all "$cpus processors"
[ "$cpus" -gt 2 ] && report two "pinned to 2 processors"
echo "peak memory (VmHWM, KiB; 8 MiB is 8192):"
awk '{ printf "  %-9s %-10s %8s\n", $1, $2, $3 }' "$folder/peaks"
echo "runs (label case program ms):"
awk '{ printf "  %s", $0 } END { print "" }' "$runs" | fold -w 160 -s

for name in $programs; do
  [ "$name" = bare_floor ] && continue
  cmd=$(command_of "$name")
  start "$folder/e10000" "$(mark_of "$name" 10000)" "$cmd" >/dev/null
  sleep 1
  out="$folder/bytes-$name"
  tmux_ pipe-pane -t bench -o "cat > '$out'"
  sleep 0.5
  tmux_ send-keys -t bench Down
  sleep 1
  tmux_ pipe-pane -t bench
  echo "one Down key:        $(printf '%-10s' "$name") $(printf '%6s' "$(wc -c < "$out")") bytes"
done

for name in $programs; do
  [ "$name" = bare_floor ] && continue
  cmd=$(command_of "$name")
  start "$folder/e10000" "$(mark_of "$name" 10000)" "$cmd" >/dev/null
  sleep 2
  pid=$(pane_pid)
  s0=$(switches "$pid"); c0=$(cpu_ticks "$pid")
  sleep 10
  s1=$(switches "$pid"); c1=$(cpu_ticks "$pid")
  echo "idle for 10 s:       $(printf '%-10s' "$name") $(printf '%6s' $((c1 - c0))) ticks of CPU, $((s1 - s0)) wake-ups"
done
