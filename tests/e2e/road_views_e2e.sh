#!/usr/bin/env bash
# A design road's views in the real terrovan, from a sample model: the test
# plug-in draws a design road with the creation tool, converts it to a
# component road through its right-click menu and the content browser,
# types 100 into the stack's "Curve Radius" (one undo step "Edit radius"),
# opens the Road Profile dock (ground, finished ground, PVIs added through
# the plot's menu up to four), drags the middle PVI up (the pending-edit
# notice with its warning sign over the 3-D view) and leaves the plot
# (one step "Edit vertical geometry", the 3-D view drawn anew), gives it a
# curve and types 80 as its length in the curve table opened from the
# plot's menu (the line plotted through every tangent point, its sight
# distances in the table, the stack's Elevation Range anew) and opens the
# cross-section panel from the road's right-click menu on its first
# tangent: its two lanes, a side slope either side down to the ground line,
# the ground and the slopes in the picture.
# The script checks the notes, the road in the file after the run, the
# screenshots and that nothing was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   road_views_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin road-views-e2e zz_roadviews.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model RoadViewsModel --features 4 --size 500

e2e_run ROADVIEWS "did not finish the road views flow"
grep -E '^(radius|plot|notice|pvi|view|curve|sight|range|menu|section|carpet) ' "$OUT/status.txt"
for note in 'radius stored 100' 'plot ground' 'notice shown with its sign' 'pvi stored' 'view pixels changed' \
            'curve 80 plotted through' 'sight shown' 'range after' 'section lanes 2' 'carpet bands [1-9]' 'carpet with the design speeds off: hidden'; do
  grep -q "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
for shot in window profile section; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM \"Road\" WHERE \"ParentTable\" = 'ConstrainedDefinition'")" = "1" ] \
  || fail "the file does not hold the road"
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: road_views"
