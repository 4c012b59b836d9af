#!/usr/bin/env bash
# Editing a building in the real terrovan: a sample model is made, terrovan
# starts from a temporary application folder with the test plug-in, and the
# plug-in opens the model, makes a building, selects it, starts the edit
# tool, drags the handle of its first corner (while it is held the two
# sides' lengths and the turn there are labelled on screen), then a rotation grip of the
# selection's box by 157 pixels, with mouse events; after each it checks the
# model file, the handles in the next frame and the Undo text; then three
# undos take back the turn, the drag and the building. Next a building is
# made beside a neighbour and a corner dragged to 0.8 m short of it: the
# building's snap rule puts the corner on the neighbour's edge. The script
# checks the corners, the turn and the snap the plug-in noted, the file after the run and that
# nothing was logged at warning level or above. Last a sample building
# (a footprint with an absolute roof) is selected: its handles stand on its
# roof.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   edit_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin edit-e2e zz_editbuilding.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model EditModel --features 40 --size 500
buildings() { sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building"'; }
before=$(buildings) || fail "cannot count the buildings"

E2E_SHOW=edited.png e2e_run EDIT "did not finish the editing flow"
grep -E '^corner ' "$OUT/status.txt"
corner() { awk -v s="$1" '$1 == "corner" && $2 == s { print $3, $4 }' "$OUT/status.txt"; }
[ -n "$(corner before)" ] || fail "no corner noted before the edit"
[ "$(corner edited)" != "$(corner before)" ] || fail "the edit did not move the corner"
[ "$(corner undone)" = "$(corner before)" ] || fail "after Undo the corner is at $(corner undone), not $(corner before)"
grep -E '^label ' "$OUT/status.txt"
[ "$(grep -c '^label L=' "$OUT/status.txt")" = 2 ] || fail "not two length labels while the corner was held"
[ "$(grep -c '^label A=' "$OUT/status.txt")" = 1 ] || fail "no turn label while the corner was held"
turn=$(awk '$1 == "turn" { print $2 }' "$OUT/status.txt")
[ -n "$turn" ] || fail "no turn noted"
awk -v t="$turn" 'BEGIN { a = t < 0 ? -t : t; exit !(a > 85 && a < 95) }' \
  || fail "the outline turned $turn degrees, not about 90"
grep -E '^snapped ' "$OUT/status.txt" || fail "no snapped corner noted"
after=$(buildings) || fail "cannot count the buildings after the run"
# The third undo takes the building back out; the two made for the snap stay.
[ "$after" = "$((before + 2))" ] || fail "the model file holds $after buildings after the run, $before before"
for shot in labels.png edited.png turned.png roof.png; do
  [ -s "$OUT/$shot" ] || fail "no screenshot $shot"
done
e2e_log_clean
echo "PASS: edit_building"
