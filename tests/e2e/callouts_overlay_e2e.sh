#!/usr/bin/env bash
# The callout overlay in the real terrovan: a test plug-in registers the
# overlay drawing canvas module (the application does not), the sample model
# is opened, a canvas playing "Callouts.swf" covers the 3-D view, a callout
# added through the movie shows on the screen and goes when cleared; closing
# the model takes the canvas away, and opening it again makes one canvas on
# the same feature. See plugins/CalloutsOverlayFlowPlugin.cpp.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   callouts_overlay_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin callouts-e2e zz_calloutsoverlay.orivplugin.so "$@"

e2e_sample_model CalloutsModel --features 200 --size 500

e2e_run CALLOUTS "did not finish the callouts overlay flow"
grep -E '^(canvas|drawn|cleared|closed|again) ' "$OUT/status.txt"
grep -qx 'canvas Callouts.swf covers yes canvases 1' "$OUT/status.txt" || fail "no callout canvas over the whole view"
grep -q '^drawn ' "$OUT/status.txt" || fail "the callout did not show on the screen"
grep -qx 'cleared 0' "$OUT/status.txt" || fail "the cleared callout stayed on the screen"
[ "$(grep -cx 'closed canvases 0' "$OUT/status.txt")" -eq 2 ] || fail "a closed model left its canvas"
grep -qx 'again feature same canvases 1' "$OUT/status.txt" || fail "the second load did not reuse the feature with one canvas"
[ -s "$OUT/callout.png" ] || fail "no screenshot callout.png"
e2e_log_clean
echo "PASS: callouts_overlay"
