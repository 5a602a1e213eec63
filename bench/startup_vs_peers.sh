#!/bin/sh
# startup_vs_peers.sh BUILD_DIR: jox beside nnn and mc (Debian's; installed
# here when missing and run as root, skipped when still missing) and beside
# bare_floor, which only reads the folder, stats every entry and paints one
# page. In folders of 10,000 and 100,000 empty files, in tmux, the same way
# for every program:
#   - the time from start to the first whole screen (median of 5 after one
#     warm-up run, polling the pane until the screen shows its mark);
#   - the bytes sent to the terminal for one Down key inside the first page;
#   - CPU time and wake-ups (context switches) of the idle program over 10 s;
#   - peak memory (VmHWM) in the 100,000-entry folder.
set -e
build=$(cd "${1:?usage: startup_vs_peers.sh BUILD_DIR}" && pwd)
jox="$build/jox"
floor="$build/bench/bare_floor"
[ -x "$jox" ] || { echo "no $jox: build with make bench" >&2; exit 1; }
[ -x "$floor" ] || { echo "no $floor: build with make bench" >&2; exit 1; }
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

folder=$(mktemp -d /tmp/jox-startup-bench-XXXXXX)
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
mkdir -p "$folder/config/jox"
head -c 2448 /dev/zero > "$folder/config/jox/jox15.cfg"
chmod 600 "$folder/config/jox/jox15.cfg"

for count in 10000 100000; do
  mkdir "$folder/e$count"
  (cd "$folder/e$count" && seq -f 'file%06g.txt' 0 $((count - 1)) | xargs touch)
done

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

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Each program: a name, its command and the mark of its first whole screen
# (COUNT stands for the number of entries).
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
mark_of() {
  case $1 in
    jox) echo "FILES  :  $2" ;;
    bare_floor) echo "ENTRIES  :  $(($2 + 2))" ;;
    nnn) echo "1/$2 " ;;
    mc) echo "file000014.txt" ;;
  esac
}

report="$folder/report"
for count in 10000 100000; do
  for name in $programs; do
    cmd=$(command_of "$name")
    mark=$(mark_of "$name" "$count")
    start "$folder/e$count" "$mark" "$cmd" >/dev/null
    times=""
    for run in 1 2 3 4 5; do times="$times $(start "$folder/e$count" "$mark" "$cmd")"; done
    median_ms=$(for t in $times; do echo "$t"; done | median)
    line="first screen, $count entries: $(printf '%-10s' "$name") $(printf '%6s' "$median_ms") ms  (runs:$times)"
    if [ "$count" = 100000 ]; then
      line="$line  peak $(peak_kib "$(pane_pid)") KiB"
    fi
    echo "$line" | tee -a "$report"
  done
done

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
  echo "one Down key:        $(printf '%-10s' "$name") $(printf '%6s' "$(wc -c < "$out")") bytes" | tee -a "$report"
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
  echo "idle for 10 s:       $(printf '%-10s' "$name") $(printf '%6s' $((c1 - c0))) ticks of CPU, $((s1 - s0)) wake-ups" | tee -a "$report"
done
