#!/usr/bin/env bash
# A building of the shipped sample edited in the real terrovan under a
# window manager, as a user does: the test plug-in opens "Sample Village"
# from its tile, turns the wheel, clicks a building, types a Height 10 m
# more into the property stack (the roof height follows in the file, the
# frame shows the taller building, one Undo restores both), drags the X
# arrow of the selection box's move triad (the camera stays, the outline
# moves east, one Undo restores it) and types 20 into the arrow's "dx:"
# field (the outline is 20 m east, one Undo restores it). The script checks
# the plug-in's status, its screenshots and that nothing was logged at
# warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   sample_building_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin sample-building-e2e zz_samplebuilding.orivplugin.so "$@"
[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
e2e_window_manager

MODEL="Sample Village"
E2E_TIMEOUT=200 e2e_run BUILDING "did not finish the sample building flow"
grep -E '^(building|height|raised|dragged|moved) ' "$OUT/status.txt"
for shot in raised.png moved.png; do
  [ -s "$OUT/$shot" ] || fail "no screenshot $shot"
done
e2e_log_clean
echo "PASS: sample_building"
