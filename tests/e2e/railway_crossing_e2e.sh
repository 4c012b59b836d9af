#!/usr/bin/env bash
# Railways that cross meet in a junction, and each is drawn as wide as its
# tracks, in the real terrovan: the test plug-in makes a new model through
# the New Model dialog, draws a railway in the tool's own style and one in
# the double-track style across it, then gives that one the one-track style
# in the Properties dock: its junction arms narrow, and back with Undo. The
# script checks the notes, the
# screenshot, the model file after the run (two railways, one junction) and
# that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   railway_crossing_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin railway-crossing-e2e zz_railways.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

mkdir -p "$WORK/models"
MODEL="$WORK/models/RailwaysModel.sqlite"
e2e_run RAILWAYS "did not finish the railway crossing flow"
grep -E '^(junction|pixels|width|arms|style) ' "$OUT/status.txt"
for step in "junction rows 1 arms 4 railways 2 cut arms 4" "pixels " "width one track " "arms after the style edit " \
  "arms after the undo "; do
  grep -q "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
[ -s "$OUT/railways.png" ] || fail "no screenshot railways.png"
railways=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Railway"') || fail "the model file has no railway table"
[ "$railways" = "2" ] || fail "the file holds $railways railways"
junctions=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Intersection"') || fail "the model file has no junction table"
[ "$junctions" = "1" ] || fail "the file holds $junctions junctions"
e2e_log_clean
echo "PASS: railway crossing"
