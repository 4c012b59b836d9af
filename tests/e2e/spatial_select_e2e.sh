#!/usr/bin/env bash
# The selection tools of the real terrovan on a projected model: a sample
# model (UTM zone 33N) is made, terrovan starts from a temporary application
# folder (a copy of the program beside links to the build's libraries and
# data, plus the test plug-in), and the plug-in opens the model, looks down
# on it, reads the status line, drags a rectangle with Window Select, then
# with the model's own system as the user's draws a polygon with Polygon
# Select through picks in the drawn scene, then Rectangular Select by three
# clicks, by two clicks and Return, and dropped with Escape, and checks what
# each selected and what the read-outs and the screen showed. The script
# checks the plug-in's status, its screenshots, and that nothing was logged
# at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   spatial_select_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin select-e2e zz_spatialselect.orivplugin.so "$@"

e2e_sample_model SelectModel --features 2000 --size 500

e2e_run SELECT
for shot in rect polygon rectangle escape; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
grep -E '^(status|rect|readout|polygon|rectangle|escape) ' "$OUT/status.txt"
e2e_log_clean
echo "PASS: spatial_select"
