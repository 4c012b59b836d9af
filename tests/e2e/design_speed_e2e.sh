#!/usr/bin/env bash
# A component road's design speeds in the real terrovan, as a road designer
# works them: under a window manager the test plug-in opens the shipped
# "Sample Village" from its tile, draws a design road and makes it a
# component road, turns "Show Design Speed" on from its right-click menu
# (the band beside the road drawn), adds a design speed with "Add Design
# Speed" (1000 refused with the range, 80 stored as one undo step, the two
# stretches drawn in different colours), looks at the station and
# design-speed boxes under several cameras (each beside its point, none
# shown with its point out of the view) and turns the design speeds off
# again. The script checks the notes, the screenshots and a clean log.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   design_speed_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin design-speed-e2e zz_designspeed.orivplugin.so "$@"
e2e_window_manager

[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Village"
E2E_TIMEOUT=300 e2e_run SPEED "did not finish the design speed flow"
grep -E '^(carpet|1000|design|stretches|boxes|menu) ' "$OUT/status.txt"
for note in 'carpet drawn' '1000 refused' '1000 and OK: dialog open' 'design speed added' 'stretches' 'boxes added' 'carpet hidden'; do
  grep -q "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
for shot in carpet stretches; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: design_speed"
