#!/bin/sh
# link_costs.sh BUILD_DIR: what the way jox is linked costs every start.
# Relinks the build's jox from its own objects (the link line cmake wrote)
# three ways: the C++ runtime shared, the C++ runtime in the binary (as the
# release links it), and ncursesw and its terminfo library in the binary
# too; then times `--version` (the program loaded, started and ended, no
# terminal) of each, beside nnn -V and /bin/true (the floor: the C library
# alone), ROUNDS rounds (300 unless set), interleaved; medians, and each
# against the shared one.
set -e
. "$(dirname "$0")/../lib/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
rounds=${ROUNDS:-300}
link="$build/CMakeFiles/jox.dir/link.txt"
[ -f "$link" ] || { echo "no $link: build with make bench" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }

scratch_folder jox-link-costs
base=$(sed -e 's/-static-libstdc++//; s/-static-libgcc//; s/ -o jox / -o OUTPUT /' "$link")
relink() {  # relink NAME EXTRA [SED]: the build's jox linked with EXTRA, the line edited by SED
  (cd "$build" && eval "$(echo "$base" | sed -e "s|OUTPUT|$folder/$1|" ${3:+-e "$3"}) $2")
}
relink shared ""
relink static-cxx "-static-libstdc++ -static-libgcc"
relink static-all "-static-libstdc++ -static-libgcc" \
  "s| -lncursesw | -Wl,-Bstatic -lncursesw -ltinfo -Wl,-Bdynamic |"

commands="$folder/shared --version|$folder/static-cxx --version|$folder/static-all --version|/bin/true"
command -v nnn >/dev/null 2>&1 && commands="$commands|nnn -V"
IFS='|'
# shellcheck disable=SC2086
python3 "$here/start_times.py" "$rounds" $commands > "$folder/times"
unset IFS
shared=$(awk -v c="$folder/shared --version" '$0 ~ c { print $1 }' "$folder/times")
echo "start and exit without a terminal (medians of $rounds interleaved rounds):"
while read -r ms command; do
  name=$(echo "$command" | sed "s|$folder/||")
  printf '  %-22s %7s ms  %+.3f ms against shared\n' "$name" "$ms" "$(awk -v a="$ms" -v b="$shared" 'BEGIN { print a - b }')"
done < "$folder/times"
for name in shared static-cxx static-all; do
  printf '  %-22s %7s bytes, %s\n' "$name" "$(wc -c < "$folder/$name")" \
    "$(ldd "$folder/$name" | awk '/=>/ { printf "%s ", $1 }')"
done
