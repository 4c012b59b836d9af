#!/usr/bin/env bash
# A design road's horizontal grips in the real terrovan, as a user works
# them: under a window manager the test plug-in opens the shipped "Sample
# Village" from its tile, draws a road of four PIs with the Design Roads
# tool under the camera the model opens with (zoomed in with the wheel),
# checks that the PI grips stand at the stored PIs, deselects and selects
# the road again with clicks (the grips are back, on the road, and its box
# with the move triad), switches
# the selected mode to Road Style and back to Geometry (back again), looks at
# the road from the side (its profile grips alone) and from above again (its
# alignment grips back), zooms in
# over the second PI (the "Station:" boxes follow), drags that PI 30 m (the
# stored PI moves there, one undo step, the road drawn anew), clicks that curve's grip and types 400 over the view into its radius box (stored, the road reshaped) and undoes
# both, one step each; then opens the Road Profile and, from the side, points
# at a PVI grip: the profile hovers that PVI, and "Show PVI in Profile" from
# that grip's right-click menu frames the profile on it. Where the drawn
# road breaks its design speed's standards it says so: the bar at the foot
# of the window names a curve cut to fit its tangents, the road's stack the
# crossed roads' steep tie-ins and a typed radius of 40 below the minimum
# (gone again with its Undo). The script checks the notes, the screenshots and a
# clean log.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   alignment_grips_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin alignment-grips-e2e zz_alignmentgrips.orivplugin.so "$@"
e2e_window_manager

[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Village"
E2E_TIMEOUT=300 e2e_run GRIPS "did not finish the alignment grips flow"
grep -E '^(grip|box|zoomed|station|PI|road|radius|undone|side|view|profile|menu|bar|design) ' "$OUT/status.txt"
for note in 'radius box shows' 'grip drawn PI 1' 'grip reselected PI 2' 'box reselected' 'grip in Geometry mode PI 2' 'side view: alignment grips hidden, profile grips shown' 'view from above: alignment grips shown, profile grips hidden' 'grip from above again PI 2' 'station boxes' 'PI moved' 'road redrawn' 'radius stored 400' 'undone' 'station boxes restored after the radius undo' 'station boxes restored after the PI undo' 'curve grips apart' 'PVI grip hovered at station' 'PVI hovered in the profile' 'profile framed stations' 'bar ' 'design checks say' 'design checks no longer say'; do
  grep -q "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
for shot in drawn reselected side dragged radius framed; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
# The draw-tool base's own configurator names a layout action the
# controller of a plain line lacks; the core says so once a tool starts.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: alignment_grips"
