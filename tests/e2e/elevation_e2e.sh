#!/usr/bin/env bash
# The elevation grip of a coverage in the real terrovan: a sample model is
# made, terrovan starts from a temporary application folder with the test
# plug-in, and the plug-in opens the model, makes a coverage, selects it,
# starts the edit tool, picks "Shape Terrain" from its context menu and drags
# the grip's arrow up with mouse events; it checks the model file and the
# Undo text, then undoes the drag. The script checks the heights the plug-in
# noted, the file after the run and that nothing was logged at warning level
# or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   elevation_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin elevation-e2e zz_elevationgrip.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model GripModel --features 40 --size 500
coverages() { sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Coverage"'; }
before=$(coverages) || fail "cannot count the coverages"

E2E_SHOW=grip.png e2e_run ELEVATION "did not finish the elevation grip flow"
grep -E '^height ' "$OUT/status.txt"
height() { awk -v s="$1" '$1 == "height" && $2 == s { print $3 }' "$OUT/status.txt"; }
made=$(height made) raised=$(height raised) undone=$(height undone)
[ -n "$made" ] && [ -n "$raised" ] && [ -n "$undone" ] || fail "a height was not noted"
awk -v m="$made" -v r="$raised" 'BEGIN { exit !(r > m + 0.5) }' || fail "raised to $raised from $made"
after=$(coverages) || fail "cannot count the coverages after the run"
# The drag was undone, the coverage kept.
[ "$after" = "$((before + 1))" ] || fail "the model file holds $after coverages after the run, $before before"
[ -s "$OUT/grip.png" ] || fail "no screenshot grip.png"
e2e_log_clean
echo "PASS: elevation_grip"
