#!/usr/bin/env bash
# Measuring in the real terrovan: a sample model with terrain is made,
# terrovan starts from a temporary application folder with the test plug-in,
# and the plug-in works the distance, path and terrain statistics tools
# with clicks on the ground of the 3-D view (see plugins/MeasurePlugin.cpp).
# The script checks what the plug-in noted, the screenshot with the labels
# and that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   measure_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin measure-e2e zz_measure.orivplugin.so "$@"

e2e_sample_model MeasureModel --features 40 --size 500
e2e_run MEASURE "did not finish the measuring flow"
grep -E '^value ' "$OUT/status.txt"
grep -q '^value label .* m$' "$OUT/status.txt" || fail "no label in metres"
grep -q '^value label .* ft$' "$OUT/status.txt" || fail "no label in feet"
grep -q '^value path segments 2 Total: ' "$OUT/status.txt" || fail "no path with two segments and a total"
grep -q '^value terrain .*3D Area: ' "$OUT/status.txt" || fail "no terrain statistics"
[ -s "$OUT/measure.png" ] || fail "no screenshot measure.png"
e2e_log_clean
echo "PASS: measure_flow"
