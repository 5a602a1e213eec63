#!/bin/sh
# sample_config_test.sh JOX_CONFIG TEXT CFG: the sample jox15.cfg is the 36
# records of 68 bytes its text names, read here the way a person reads the
# text; and the tool refuses a text it cannot make a file of.
set -u
. "$(dirname "$0")/checks.sh"
tool=$1
text=$2
cfg=$3
scratch_folder

slot_of() {
  i=0
  for key in Space B F I J L O Q S U V W Y Z F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 1 2 3 4 5 6 7 8 9 0; do
    [ "$key" = "$1" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
  echo "no slot for $1" >&2
  echo 99
}

# The file the text describes, written record by record.
expected_file() {
  slot=0
  while [ "$slot" -lt 36 ]; do
    found=0
    while read -r key ask pause command; do
      case $key in '' | '#'*) continue ;; esac
      [ "$(slot_of "$key")" = "$slot" ] || continue
      printf '%s' "$command"
      head -c $((66 - ${#command})) /dev/zero
      printf '%s%s' "$ask" "$pause"
      found=1
    done <"$1"
    [ "$found" = 1 ] || { head -c 66 /dev/zero; printf 'ny'; }
    slot=$((slot + 1))
  done
}

size=$(wc -c <"$cfg")
[ "$size" = 2448 ] || fail "the sample is $size bytes"
expected_file "$text" >"$dir/expected"
cmp "$cfg" "$dir/expected" >&2 || fail "the sample is not the records of its text"

# A command of 65 characters, the most a slot holds, on the last key.
long=$(printf '%065d' 7)
printf '0 y n %s\nF12 n y true\n' "$long" >"$dir/longest.txt"
"$tool" build "$dir/longest.txt" "$dir/longest.cfg" || fail "65 characters refused"
expected_file "$dir/longest.txt" >"$dir/longest.expected"
cmp -s "$dir/longest.cfg" "$dir/longest.expected" || fail "65 characters not written as given"

# Texts the tool refuses, naming the line, and writing no file.
refuses() {
  printf "$2" >"$dir/bad.txt"
  rm -f "$dir/bad.cfg"
  if "$tool" build "$dir/bad.txt" "$dir/bad.cfg" 2>"$dir/message"; then
    fail "$1: accepted"
  else
    grep -q "bad.txt:$3: " "$dir/message" || fail "$1: message $(cat "$dir/message")"
  fi
  [ -e "$dir/bad.cfg" ] && fail "$1: wrote a file"
}
refuses "an unknown key" '# keys\nSpace n n ls\nX n n ls\n' 3
refuses "a key named twice" 'F1 n n one\nF1 n n two\n' 2
refuses "a flag not y or n" 'Space Y n ls\n' 1
refuses "no command" 'Space n n\n' 1
refuses "no flags" 'Space ls\n' 1
refuses "66 characters" "Space n n ${long}8\n" 1
refuses "a character outside ASCII" 'Space n n l\303\251ss\n' 1
refuses "a backslash that begins no escape" 'Space n n a\\qb\n' 1
refuses "an escape cut short" '\nSpace n n ls\\x4\n' 2
refuses "more after the end than a slot holds" "Space n n ${long}\\\\x00z\n" 1

finish "sample configuration"
