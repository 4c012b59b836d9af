#!/usr/bin/env bash
# The Model Explorer and the attribute table in the real terrovan: hiding
# the buildings in the explorer takes them off the screen and Undo brings
# them back; "Maximum LOD" has the view draw their layer in full and
# adaptive detail comes back; "Highlight" from the buildings' right-click
# menu colours them on screen and takes the colour off again; the attribute filter
# "Height > 20", typed into the expression editor, selects the tall
# buildings, the same filter typed into the editor of the buildings' filter
# button makes a subset (one undo step), and its table exports them as CSV.
# The script reads the export back with sqlite3's CSV reader (RFC 4180):
# one row per tall building, and a name holding a quote, a comma and a line
# break comes back whole.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   explorer_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin explorer-e2e zz_explorerflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model ExplorerModel --features 40 --size 500
tall=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building" WHERE "Height" > 20') || fail "cannot count"
[ "$tall" -gt 0 ] || fail "the sample has no building taller than 20 m"

E2E_SHOW="before.png hidden.png undone.png highlighted.png explorer.png" e2e_run EXPLORER "did not finish the explorer flow"
cat "$OUT/status.txt"
grep -q '^undo step: Edit model explorer model' "$OUT/status.txt" || fail "hiding was no explorer undo step"
grep -qx 'full detail layers 1 lod cell Maximum LOD' "$OUT/status.txt" \
  || fail "Maximum LOD did not draw the buildings' layer in full"
grep -qx 'full detail layers after 0' "$OUT/status.txt" || fail "adaptive LOD did not come back"
grep -q "^selected $tall\$" "$OUT/status.txt" || fail "the filter did not select the $tall tall buildings"
grep -q '^subset undo step: New subset' "$OUT/status.txt" || fail "the subset was no undo step of its own"
grep -q "^table rows $tall\$" "$OUT/status.txt" || fail "the table does not list the $tall tall buildings"

csv="$OUT/export.csv"
[ -s "$csv" ] || fail "no CSV written"
# The table writes ";" between values.
read_csv() { sqlite3 :memory: -cmd ".mode csv" -cmd ".separator ;" -cmd ".import '$csv' t" "$1"; }
rows=$(read_csv 'SELECT count(*) FROM t') || fail "the CSV does not read back"
[ "$rows" = "$tall" ] || fail "the CSV holds $rows rows, not $tall"
low=$(read_csv 'SELECT count(*) FROM t WHERE CAST("Height" AS REAL) <= 20') || fail "the CSV has no Height column"
[ "$low" = 0 ] || fail "the CSV holds $low buildings of 20 m or less"
whole=$(read_csv "SELECT count(*) FROM t WHERE \"Name\" = 'Tall \"One\", first line'")
[ "$whole" = 1 ] || fail "the name with a quote and a comma did not read back whole"
e2e_log_clean
echo "PASS: explorer_flow"
