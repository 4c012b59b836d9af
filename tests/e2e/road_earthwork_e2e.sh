#!/usr/bin/env bash
# The ground a design road shapes, in the real terrovan: the test plug-in
# opens the shipped sample "Sample Village", draws a design road with the
# palette's road tool, checks in the view that the ground is cut on the high
# side and filled on the low side to the daylight lines, that the Road
# Profile dock plots the surveyed and the designed ground, reads cut and fill
# from Terrain Statistics over the road, deletes the road (the ground and the
# statistics as before it) and undoes it (the cut back). The script checks the notes, the
# screenshots, the file and that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   road_earthwork_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin road-earthwork-e2e zz_roadearthwork.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

MODEL="Sample Village"
e2e_run EARTHWORK "did not finish the road earthwork flow"
grep -E '^(road|grade|stats|profile) ' "$OUT/status.txt"
for note in 'road ' 'grade drawn' 'profile surveyed' 'stats surveyed' 'stats road' 'stats deleted' 'stats undone'; do
  grep -q "^$note" "$OUT/status.txt" || fail "no note '$note'"
done

grep -q '^stats road .*Volume Cut: [0-9.,]* m' "$OUT/status.txt" || fail "no cut in cubic metres"
for shot in graded profile deleted undone; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: road_earthwork"
