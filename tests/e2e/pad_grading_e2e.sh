#!/usr/bin/env bash
# A building pad of the shipped sample in the real terrovan: the test
# plug-in opens "Sample Village" from its tile, finds "Yard Pad" listed in
# the surface layers and drawn with the faces of its grading, drags
# "Material/Grass" from the Style Palette onto a face (the face's material is
# stored, one step "Edit style", the face drawn green) and undoes it. The
# script checks the plug-in's status, its screenshots, the model file after
# the run (the undone face has no material) and that nothing was logged at
# warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   pad_grading_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin pad-grading-e2e zz_padgrading.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"

MODEL="Sample Village"
E2E_TIMEOUT=200 e2e_run PAD "did not finish the pad grading flow"
cat "$OUT/status.txt"
grep -qE '^drop -> "Material/Grass" undo "Edit style" file holds it' "$OUT/status.txt" \
  || fail "the drop was not stored as one step \"Edit style\""
for shot in slopes.png dropped.png undone.png; do
  [ -s "$OUT/$shot" ] || fail "no screenshot $shot"
done
copy=$(find "$HOME" -name "Sample Village*.sqlite" -not -path "$APP/*" 2>/dev/null | head -n 1)
[ -n "$copy" ] || fail "the user's copy of the sample is missing"
[ "$(sqlite3 -readonly "$copy" "SELECT count(*) FROM BuildingPad WHERE Grading LIKE '%Material/Grass%'")" = 0 ] \
  || fail "the model file keeps the undone material"
[ "$(sqlite3 -readonly "$copy" "SELECT count(*) FROM BuildingPad")" = 2 ] || fail "the sample's pads are not both kept"
e2e_log_clean
echo "PASS: pad_grading"
