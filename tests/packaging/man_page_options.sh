#!/usr/bin/env bash
# A manual page documents exactly the options the program's --help lists: usage: PROGRAM PAGE.1
set -euo pipefail
program=$1 page=$2

long_options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
in_help=$("$program" --help | long_options)
# The page's hyphens are written \- for groff.
in_page=$(sed 's/\\-/-/g' "$page" | long_options)

undocumented=$(comm -23 <(echo "$in_help") <(echo "$in_page"))
unknown=$(comm -13 <(echo "$in_help") <(echo "$in_page"))
[ -z "$undocumented" ] || echo "$page does not document: $undocumented" >&2
[ -z "$unknown" ] || echo "$page documents options $program does not have: $unknown" >&2
[ -z "$undocumented$unknown" ]
