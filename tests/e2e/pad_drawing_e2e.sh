#!/usr/bin/env bash
# A building pad drawn as a user draws one, in the real terrovan: the
# plug-in makes a model through the New Model dialog, imports a terrain
# rising 6 % eastward, picks Building Pad from the canvas toolbar's General
# menu, clicks four corners and presses Return: one pad in the file, level at
# its ground's mean height, its grading filed and drawn, listed in the
# surface layers; a click on a face shows its panel "Building Pad"; Undo
# takes pad and grading out of the file: see plugins/PadDrawingFlowPlugin.cpp.
# The script checks the notes, the model file, the screenshots and that
# nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   pad_drawing_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin pad-drawing-e2e zz_paddrawing.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

mkdir -p "$WORK/models"
MODEL="$WORK/models/Pad Site.sqlite"
E2E_TIMEOUT=300 e2e_run PADDRAW "did not finish the pad drawing flow"
grep -E '^(menu|pad|layers|faces|face|stack|undone) ' "$OUT/status.txt"
grep -q '^menu entry "Building Pad" enabled 1$' "$OUT/status.txt" || fail "the toolbar offered no Building Pad"
grep -qE '^pad [0-9]+ corners 4 ' "$OUT/status.txt" || fail "no pad of the four clicked corners"
grep -q '^layers .* under Ground Imagery & Coverages$' "$OUT/status.txt" || fail "the surface layers do not list the pad"
grep -q '^stack "Building Pad" ' "$OUT/status.txt" || fail "the drawn pad showed no panel"
grep -q '^undone pads 0 gradings 0$' "$OUT/status.txt" || fail "Undo left the pad or its grading"
[ "$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "BuildingPad"')" = 0 ] || fail "the model file keeps the undone pad"
for shot in drawn slopes unselected panel; do [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"; done
e2e_log_clean
echo "PASS: pad_drawing"
