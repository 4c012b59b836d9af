#!/usr/bin/env bash
# A watershed of the sample clicked in the real terrovan: the sample model is
# made as Sample Town is (North Creek lies under its land uses and soils), terrovan starts with
# the test plug-in, and the plug-in clicks North Creek where the view draws
# it, finds its panel with its curve number and runoff, types a new name and
# undoes it; then draws a drainage basin in the project site with the
# Drainage Basin tool, finds its panel with the storage the site needs, types
# a bottom above its berm (both elevation rows marked invalid) and a lower
# one, undoing each; then closes and reopens the model and finds the basin's
# values again. The script checks the plug-in's notes, the watershed's statistics
# file, that the model file holds the old name, and that nothing was logged at
# warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
# Needs openbox.
#   watershed_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin watershed-e2e zz_watershed.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

# Sample Town as the build ships it (its catalogue entry's arguments), in a
# file of the test's own.
e2e_sample_model WatershedModel --features 5000 --size 3000 --seed 1 --street --watersheds
id="$(sqlite3 -readonly "$MODEL" "SELECT ID FROM Watershed WHERE Name = 'North Creek'")"
[ -n "$id" ] || fail "the sample model has no North Creek"
E2E_SHOW="watershed.png" e2e_run WATERSHED "did not finish the watershed flow"
grep -E '^(watershed|stack|renamed|site|basin) ' "$OUT/status.txt"
grep -q '^stack Watershed: North Creek curve number 71 method NRCS curve number result 35.4 mm' "$OUT/status.txt" \
  || fail "the panel did not show curve number 71 and 35.4 mm of runoff"
grep -q '^renamed in the file: North Fork' "$OUT/status.txt" || fail "the new name was not stored"
[ "$(sqlite3 -readonly "$MODEL" "SELECT Name FROM Watershed WHERE ID = $id")" = "North Creek" ] \
  || fail "the model file does not hold the old name after Undo"
stats="${MODEL%.sqlite}.files/Resources/WatershedAnalysis/WatershedData-Watershed($id).json"
[ -s "$stats" ] || fail "no statistics file $stats"
grep -Eq '"compositeCurveNumber"[[:space:]]*:[[:space:]]*71' "$stats" || fail "the statistics file holds no curve number 71"
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM DrainageBasin WHERE RequiredVolume > 1000")" = 1 ] \
  || fail "the model file does not hold one basin with the storage its site needs"
grep -q '^basin markers 4 tip .*freeboard' "$OUT/status.txt" || fail "the elevation rows did not show the invalid bottom"
grep -q '^basin markers 0' "$OUT/status.txt" || fail "the elevation rows stayed marked after Undo"
grep -q '^step the reopened basin.s panel' "$OUT/status.txt" || fail "the reopened basin's panel was not checked"
[ -s "$OUT/basin.png" ] || fail "no screenshot of the basin"
# The sample has no rainfall of its own: the required storage takes the
# built-in curve and says so.
e2e_log_clean 'No rainfall is chosen for the required storage: the built-in IDF curve is used\.'
echo "PASS: watershed"
