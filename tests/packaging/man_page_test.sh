#!/bin/sh
# man_page_test.sh PAGE.1: the manual page passes both roff checkers without a
# word and renders with man.
set -u
. "$(dirname "$0")/checks.sh"
page=$1

warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed"
[ -z "$warnings" ] || fail "groff: $warnings"
warnings=$(mandoc -T lint -W all "$page" 2>&1) || fail "mandoc failed: $warnings"
[ -z "$warnings" ] || fail "mandoc: $warnings"

# The title it renders under is the one its .TH line gives.
title=$(sed -n 's/^\.TH \([^ ]*\) \([0-9]\).*/\1(\2)/p' "$page" | sed 's/\\-/-/g')
[ -n "$title" ] || fail "no .TH line with a title and a section"
rendered=$(MANWIDTH=80 MANPAGER=cat man -l "$page" 2>&1) || fail "man -l failed"
case $rendered in
  "$title"*) ;;
  *) fail "man -l shows: $(printf '%s\n' "$rendered" | head -n 3)" ;;
esac
printf '%s\n' "$rendered" | grep -q '^NAME' || fail "man -l: no NAME section"
# Nothing in the page leaves its 80 columns.
printf '%s\n' "$rendered" | awk 'length($0) > 80 { bad = 1 } END { exit bad }' || fail "man -l: a line past 80 columns"

finish "manual page"
