#!/bin/sh
# first_screen_vs_nnn.sh BUILD_DIR: the first screen of jox beside nnn's
# (Debian's; installed here when missing and run as root, skipped when still
# missing), in a folder of 10 files on the local disk, on a pseudo-terminal
# of 80 x 25 (pty_first_screen.py beside this script):
#   - the milliseconds from the start to the last byte of the first screen
#     (the program is then quiet, waiting for a key), and the bytes of that
#     screen: every program in turn, the order rotating from round to round,
#     ROUNDS rounds (30 unless set) after a warm-up; medians and ratios;
#   - the write() calls of the first screen, from one run under strace.
# For each TERM of TERMS ("tmux-256color xterm-256color" unless set): the
# first is what tmux gives its panes, the second a terminal that erases in
# the background colour and repeats characters.
# JOX_VARIANTS="label=path ..." adds other builds of jox to the rounds (a
# build linked another way, an older one), each run the same way as jox.
set -e
. "$(dirname "$0")/../lib/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
harness="$here/pty_first_screen.py"
jox="$build/jox"
rounds=${ROUNDS:-30}
terms=${TERMS:-"tmux-256color xterm-256color"}
built "$jox"
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }

if ! command -v nnn >/dev/null 2>&1 && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "installing nnn"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nnn >/dev/null 2>&1 ||
    { apt-get update -qq >/dev/null 2>&1 &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nnn >/dev/null 2>&1; } || true
fi

scratch_folder jox-first-screen
user_configuration "$folder/config"
mkdir "$folder/ten"
(cd "$folder/ten" && seq -f 'part%02g.txt' 0 9 | xargs touch)
# nnn keeps its own settings in a folder of the run's.
mkdir "$folder/nnn-config"

programs="jox"
for variant in $JOX_VARIANTS; do programs="$programs ${variant%%=*}"; done
command -v nnn >/dev/null 2>&1 && programs="$programs nnn" || echo "nnn is missing: skipped"

# run PROGRAM [HARNESS OPTIONS]: one first screen, "ms bytes [writes]".
run() {
  p=$1
  shift
  case $p in
    jox) (cd "$folder/ten" && XDG_CONFIG_HOME="$folder/config" python3 "$harness" "$@" -- "$jox") ;;
    nnn) (cd "$folder/ten" && XDG_CONFIG_HOME="$folder/nnn-config" python3 "$harness" --quit q "$@" -- nnn) ;;
    *)
      for variant in $JOX_VARIANTS; do
        [ "${variant%%=*}" = "$p" ] || continue
        (cd "$folder/ten" && XDG_CONFIG_HOME="$folder/config" python3 "$harness" "$@" -- "${variant#*=}")
      done
      ;;
  esac
}

runs="$folder/runs"
: > "$runs"
for term in $terms; do
  export TERM="$term"
  for p in $programs; do run "$p" >/dev/null; done
  round=1
  while [ $round -le "$rounds" ]; do
    for p in $(rotate "$programs" "$round"); do
      echo "$term $p $(run "$p")" >> "$runs"
    done
    round=$((round + 1))
  done
  for p in $programs; do
    echo "$term $p writes $(QUIET_MS=1500 run "$p" --strace "$folder/trace" | awk '{ print $3 }')" >> "$runs"
  done
done

column_of() {  # column_of TERM PROGRAM FIELD: that field of every round
  awk -v t="$1" -v p="$2" -v f="$3" '$1 == t && $2 == p && $3 != "writes" { print $f }' "$runs"
}

for term in $terms; do
  echo "first screen, 10 files, 80 x 25, TERM=$term (medians of $rounds interleaved rounds):"
  printf '  %-14s %9s %8s %8s %8s\n' program ms "/nnn" bytes writes
  nnn_ms=$(median $(column_of "$term" nnn 3))
  for p in $programs; do
    ms=$(median $(column_of "$term" "$p" 3))
    bytes=$(median $(column_of "$term" "$p" 4))
    writes=$(awk -v t="$term" -v p="$p" '$1 == t && $2 == p && $3 == "writes" { print $4 }' "$runs")
    printf '  %-14s %9s %8s %8s %8s\n' "$p" "$ms" "$(ratio "$ms" "$nnn_ms")" "$bytes" "$writes"
  done
done
