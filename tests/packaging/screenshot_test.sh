#!/bin/sh
# screenshot_test.sh SCREENSHOT: the README's picture is jox's own first
# screen in the demo folder, as a small SVG.
set -u
. "$(dirname "$0")/checks.sh"
tool=$1
scratch_folder

"$tool" "$dir/jox.svg" || { fail "the tool failed"; exit 1; }
svg=$dir/jox.svg
head -c 4 "$svg" | grep -q '^<svg' || fail "not an SVG"
tail -n 1 "$svg" | grep -q '^</svg>$' || fail "the SVG does not end"
# The header on cyan, the path in black.
grep -q '<rect x="0" y="0" width="720" height="18" fill="#00aaaa"/>' "$svg" || fail "no header row"
grep -q 'fill="#000000">PATH   :  C:\\JOX\\\*\.\*  ' "$svg" || fail "no path in the header"
# The bar on README.MD, row 11: cyan on blue over the first column.
grep -q '<rect x="0" y="180" width="360" height="18" fill="#0000aa"/>' "$svg" || fail "no bar"
grep -q 'fill="#00aaaa">README.MD ' "$svg" || fail "README.MD not in the bar"
# Hidden, read-only and system rows in their colours; CP437 < and > as text.
grep -q 'fill="#ffff55">NOTES.TXT ' "$svg" || fail "no hidden row"
grep -q 'fill="#aa0000">LICENSE ' "$svg" || fail "no read-only row"
grep -q 'fill="#000000">BOOT.IMG ' "$svg" || fail "no system row"
grep -q '&lt;DIR&gt;' "$svg" || fail "no <DIR>"
size=$(wc -c <"$svg")
[ "$size" -lt 16384 ] || fail "$size bytes"

finish "screenshot"
