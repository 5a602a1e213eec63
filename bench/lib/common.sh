# Sourced by the bench/*.sh scripts after `set -e`, with the script's own
# arguments: sets `build`, the build folder the script was given, as an
# absolute path, and gives the helpers below.
build=$(cd "${1:?usage: $(basename "$0") BUILD_DIR}" && pwd)

# built PROGRAM...: stops the script unless each program is there.
built() {
  for program; do
    [ -x "$program" ] || { echo "no $program: build with make bench" >&2; exit 1; }
  done
}

# scratch_folder NAME [PARENT]: sets `folder`, a new folder NAME-XXXXXX in
# PARENT (/tmp unless given), removed when the script ends or is stopped.
scratch_folder() {
  folder=$(mktemp -d "${2:-/tmp}/$1-XXXXXX")
  trap 'rm -rf "$folder"' EXIT
  trap 'exit 1' INT TERM
}

# numbered_files FOLDER COUNT: COUNT empty files file000000.txt and on.
numbered_files() { (cd "$1" && seq -f 'file%06g.txt' 0 $(($2 - 1)) | xargs touch); }

# user_configuration FOLDER: FOLDER/jox/jox15.cfg with every slot empty, for
# XDG_CONFIG_HOME=FOLDER: jox finds it where its lookup ends and does not
# ask where the file is.
user_configuration() {
  mkdir -p "$1/jox"
  head -c 2448 /dev/zero > "$1/jox/jox15.cfg"
  chmod 600 "$1/jox/jox15.cfg"
}

# seconds_of COMMAND...: runs it (a shell function too) and prints the
# seconds it took.
seconds_of() {
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }'
}

# median NUMBER...: the one in the middle, or the mean of the two there.
median() {
  printf '%s\n' "$@" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ratio A B: A / B to two places, "-" when either is missing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "") printf "%.2f", a / b; else print "-" }'; }

# rotate LIST N: the words of LIST from the (N mod their count)th on, then
# the others, so that each program takes its turn at following each other
# (a program just ended may still be giving back its memory or terminal).
rotate() {
  count=$(echo $1 | wc -w)
  skip=$(($2 % count))
  front="" back="" i=0
  for word in $1; do
    if [ $i -lt $skip ]; then back="$back $word"; else front="$front $word"; fi
    i=$((i + 1))
  done
  echo $front $back
}
