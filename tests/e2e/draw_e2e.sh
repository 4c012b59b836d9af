#!/usr/bin/env bash
# Drawing a building in the real terrovan under a window manager: a sample
# model is made, terrovan starts from a temporary application folder with the
# test plug-in, and the plug-in opens the model, starts the Buildings draw
# tool, clicks four corners on the ground of the 3-D view (the third at a
# length typed over the view; the segment-length bar must leave the view the
# keyboard), presses Return, checks the new building's footprint and the Undo
# text, and undoes; two corners more and Escape end the tool with nothing
# stored. The script checks the building counts the plug-in read
# from the file, the file after the run and that nothing was logged at error
# level.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   draw_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin draw-e2e zz_drawbuilding.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
command -v openbox >/dev/null || fail "openbox is missing"

# The window manager activates new windows as a user's does.
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM=$!
trap 'kill "$WM" 2>/dev/null; [ -n "${ORIV_E2E_KEEP:-}" ] || rm -rf "$WORK"' EXIT

e2e_sample_model DrawModel --features 40 --size 500
buildings() { sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building"'; }
before=$(buildings) || fail "cannot count the buildings"

e2e_run DRAW "did not finish the drawing flow"
grep -E '^(count|corner|footprint|typed) ' "$OUT/status.txt"
[ "$(e2e_counted before)" = "$before" ] || fail "the plug-in counted $(e2e_counted before) buildings, the file $before"
[ "$(e2e_counted drawn)" = "$((before + 1))" ] || fail "after drawing the file held $(e2e_counted drawn) of $before buildings"
[ "$(e2e_counted undone)" = "$before" ] || fail "after Undo the file held $(e2e_counted undone) of $before buildings"
[ "$(e2e_counted escaped)" = "$before" ] || fail "after Escape the file held $(e2e_counted escaped) of $before buildings"
after=$(buildings) || fail "cannot count the buildings after the run"
[ "$after" = "$before" ] || fail "the model file holds $after buildings after the run, $before before"
[ -s "$OUT/drawn.png" ] || fail "no screenshot drawn.png"
e2e_log_clean
echo "PASS: draw_building"
