#!/usr/bin/env bash
# Editing a building in the real terrovan: a sample model is made, terrovan
# starts from a temporary application folder with the test plug-in, and the
# plug-in opens the model, makes a building, selects it, starts the edit
# tool, drags the handle of its first corner with mouse events, checks the
# corner in the model file, the handles in the next frame and the Undo text,
# and undoes. The script checks the corners the plug-in noted, the file after
# the run and that nothing was logged at warning level or above.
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
after=$(buildings) || fail "cannot count the buildings after the run"
# The building stays (its making is not undone): one more than before.
[ "$after" = "$((before + 1))" ] || fail "the model file holds $after buildings after the run, $before before"
[ -s "$OUT/edited.png" ] || fail "no screenshot edited.png"
e2e_log_clean
echo "PASS: edit_building"
