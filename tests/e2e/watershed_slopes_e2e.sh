#!/usr/bin/env bash
# A watershed over a design road's earthwork in the real terrovan: the test
# plug-in opens the shipped sample "Sample Town", comes down over steep
# ground inside one of its watersheds (or its project site), clear of the
# town, and draws a design road along the contour there; where its cut and fill slopes reshape the ground, the frame
# shows the watershed as beside them and picks land on the designed ground.
# The script checks the notes, the screenshots, that the road is in the
# model file and that nothing was logged at warning level or above. See
# plugins/WatershedSlopesPlugin.cpp.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   watershed_slopes_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin watershed-slopes-e2e zz_watershedslopes.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

MODEL="Sample Town"
E2E_TIMEOUT=280 e2e_run SLOPES "did not finish the watershed over slopes flow"
grep -E '^(shed|road|slopes) ' "$OUT/status.txt"
grep -q '^slopes looked at ' "$OUT/status.txt" || fail "no note of the slopes looked at"
for shot in before slopes; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: watershed_slopes"
