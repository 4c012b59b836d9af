#!/usr/bin/env bash
# A planning road across a design road in the real terrovan: their junction
# cannot be edited and its gizmo says so. The script checks the plug-in's
# notes and the screenshot.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   planning_road_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin planning-road-e2e zz_planning.orivplugin.so "$@"

mkdir -p "$WORK/models"
MODEL="$WORK/models/PlanningModel.sqlite"
e2e_run PLANNING "did not finish the planning road flow"
grep -E '^warning ' "$OUT/status.txt" || fail "no note of the junction's warning"
[ -s "$OUT/planning.png" ] || fail "no screenshot planning.png"
echo "PASS: planning road junction warns"
