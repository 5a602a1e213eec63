#!/bin/sh
# options_test.sh JOX VERSION: --help, --version and the options jox refuses,
# answered with no terminal at all (no controlling terminal, standard input
# and output files): jox never reaches for the screen to answer them.
set -u
. "$(dirname "$0")/checks.sh"
jox=$1
version=$2
scratch_folder

# Runs jox with the arguments; its status in $status, its output in $dir/out
# and $dir/err.
run() {
  setsid -w "$jox" "$@" </dev/null >"$dir/out" 2>"$dir/err"
  status=$?
}

esc=$(printf '\033')

# The usage: one screen of an 80 x 24 terminal with the prompt below it.
run --help
[ "$status" = 0 ] || fail "--help: status $status"
[ -s "$dir/err" ] && fail "--help: wrote on standard error: $(cat "$dir/err")"
[ "$(head -n 1 "$dir/out")" = "Usage: jox [PATH]          browse PATH, or the current directory" ] ||
  fail "--help: first line $(head -n 1 "$dir/out")"
lines=$(wc -l <"$dir/out")
[ "$lines" -le 23 ] || fail "--help: $lines lines"
awk 'length($0) > 79 { print "--help: line " NR " has " length($0) " characters"; bad = 1 } END { exit bad }' \
  "$dir/out" >&2 || failures=$((failures + 1))
grep -q "$esc" "$dir/out" && fail "--help: an escape sequence"
for word in JOX_DRIVES JOX_HEAP JOX_LASTDIR COMSPEC ESCDELAY jox15.cfg 'Exit status'; do
  grep -q -- "$word" "$dir/out" || fail "--help: no $word"
done
cp "$dir/out" "$dir/usage"

run -h
[ "$status" = 0 ] && cmp -s "$dir/out" "$dir/usage" || fail "-h: not the usage of --help"

run --version
[ "$status" = 0 ] || fail "--version: status $status"
[ "$(cat "$dir/out")" = "jox $version" ] || fail "--version: printed $(cat "$dir/out")"
[ -s "$dir/err" ] && fail "--version: wrote on standard error"

# Output that cannot be written is a failure, not a success.
setsid -w "$jox" --version </dev/null >/dev/full 2>/dev/null
status=$?
[ "$status" = 1 ] || fail "--version on a full disk: status $status"

# Refused: a line that names the option, then the usage, on standard error.
refused() {
  option=$1
  shift
  run "$@"
  [ "$status" = 2 ] || fail "$*: status $status"
  [ -s "$dir/out" ] && fail "$*: wrote on standard output"
  [ "$(head -n 1 "$dir/err")" = "jox: unknown option '$option' (a folder of that name: jox -- $option)" ] ||
    fail "$*: first line $(head -n 1 "$dir/err")"
  tail -n +2 "$dir/err" | cmp -s - "$dir/usage" || fail "$*: the usage does not follow"
}
refused -x -x
refused --verbose --verbose
refused - -
refused -z somewhere -z
refused -x -x --help

finish "options"
