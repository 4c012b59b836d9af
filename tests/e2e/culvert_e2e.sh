#!/usr/bin/env bash
# Culverts added to a road through the road's menu in the real terrovan: the
# sample model is made (Mill Brook runs under Harbour Avenue), terrovan starts
# with the test plug-in, and the plug-in chooses Drainage > Add Culverts on
# the street twice, clicks the culvert and types two barrels into its panel,
# finds it with the search over the view (its result shows its panel with
# headwater and control), drags the street's PI (the culvert follows; Undo brings it back),
# and opens the street's Profile View. The script checks the plug-in's notes, that the model file holds
# one culvert of two barrels analysed with a headwater, and that nothing was
# logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
# Needs openbox.
#   culvert_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin culvert-e2e zz_culvert.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

e2e_sample_model CulvertModel
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Stream WHERE Name = 'Mill Brook'")" = 1 ] \
  || fail "the sample model has no Mill Brook"
e2e_run CULVERT "did not finish the culvert flow"
grep -E '^(culvert|pixels|menu|panel|barrels|search|drag|profile) ' "$OUT/status.txt"
grep -qE '^search panel Culvert [0-9]+ headwater [0-9.]+ m, control [A-Za-z]' "$OUT/status.txt" \
  || fail "the search did not lead to the culvert's panel and analysis"
ours="coalesce(ParentGuid, '') <> ''"
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Culvert WHERE $ours")" = 1 ] \
  || fail "the model file does not hold one culvert of the street"
sqlite3 -readonly "$MODEL" "SELECT Analysis FROM Culvert WHERE $ours" | grep -qi 'headwater' \
  || fail "the culvert was not analysed"
[ "$(sqlite3 -readonly "$MODEL" "SELECT BarrelCount FROM Culvert WHERE $ours")" = 2 ] \
  || fail "the model file does not hold the two barrels typed into the panel"
[ -s "$OUT/culvert.png" ] && [ -s "$OUT/profile.png" ] || fail "no screenshot"
e2e_log_clean
echo "PASS: culvert"
