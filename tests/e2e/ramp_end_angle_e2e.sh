#!/usr/bin/env bash
# A ramp's end-angle label in the real terrovan: the ramp tool turned on in
# the application folder's FeatureToggles.ini, a component road drawn, a ramp
# drawn from its lane edge at 30 degrees to it. The script checks the
# plug-in's notes and the screenshot.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   ramp_end_angle_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin ramp-end-angle-e2e zz_ramp.orivplugin.so "$@"
# The ramp tool is a development feature, on for this application folder
# only: the shipped toggles are kept, and the build's own file (a link in the
# folder) is left as it is.
shipped=$(cat "$APP/FeatureToggles.ini" 2>/dev/null)
rm -f "$APP/FeatureToggles.ini"
printf '%s\n[ComponentRoads]\n2=true\n' "$shipped" > "$APP/FeatureToggles.ini"

mkdir -p "$WORK/models"
MODEL="$WORK/models/RampModel.sqlite"
e2e_run RAMP "did not finish the ramp end-angle flow"
grep -E '^label ' "$OUT/status.txt" || fail "no note of the end-angle label"
[ -s "$OUT/ramp.png" ] || fail "no screenshot ramp.png"
echo "PASS: ramp end-angle label"
