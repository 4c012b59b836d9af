#!/usr/bin/env bash
# A design road converted to a component road in the real terrovan, on a
# sample model: its street style chosen with the creation panel's Type
# picker, the road drawn, its lane zones edited in place in the stack's Lanes
# Forward mode and back to Geometry, "Convert to Component Road" from its right-click
# menu, the assembly clicked in the content browser beside the docked stack,
# "Convert": the road's components stored as one undo step; its side slopes
# drawn beside it in the earthwork colours, where the ground is cut for them; the pointer over
# a lane while the road is selected lights up that lane alone; a lane clicked
# and drawn alone in the selection colour while the cross-section panel
# opened from the road's menu stays in sight, its Width typed 0.5 m wider in the stack: the stored lane, the drawn road
# and the arm of its junction with a sample road wider, one undo step; each
# undone. Then the road's street lights: "Place Decorations", the light
# clicked in the content browser, a click on the road's track: the lights
# stored and drawn along it (lights.png); a light clicked gets the
# decoration edit tool, whose end grip moves their end, "Split Decoration"
# splits them and Delete deletes them, each one undo step, each undone. The
# script checks the notes, the screenshot, the file after the run and that
# nothing was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   component_convert_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin component-convert-e2e zz_convert.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

e2e_sample_model ConvertModel --features 40 --size 500

e2e_run CONVERT "did not finish the convert flow"
grep -E '^(style|road|zones|menu|browser|components|junction|slopes|lane|place|lights|decoration) ' "$OUT/status.txt"
for step in "style Street/Concrete" "road drawn" "zones of [0-9]* edited in mode 3" \
            "menu Convert to Component Road" "browser at" \
            "components stored" "junction arms [0-9]" "slopes of [1-9][0-9]* gradings" "slopes drawn" "lane hovered" "lane highlighted" "section kept while the lane is edited" "lane [0-9]* width 3.5" "lane widened stored 4" \
            "junction arms widened" "lane restored" "junction arms restored" \
            "place tool tip: " "lights placed: [1-9][0-9]* instances" "lights placed from" "lights shot" "decoration edit tool with 2 grips" "lights shortened: [1-9][0-9]* instances" "lights end moved to" \
            "lights spaced: [1-9][0-9]* instances" "lights Spacing 25 '" "lights shifted: [1-9][0-9]* instances" \
            "lights SpacingOffset 5 '" "lights turned 90 drawn" "lights spacing restored" \
            "lights end restored" "lights split at" "lights split undone" "lights deleted" "lights delete undone" \
            "lights undone" \
            "components undone"; do
  grep -q "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
[ -s "$OUT/converted.png" ] || fail "no screenshot converted.png"
[ -s "$OUT/slopes.png" ] || fail "no screenshot slopes.png"
[ -s "$OUT/lights.png" ] || fail "no screenshot lights.png"
# Undone: the drawn road is kept in its street style, without components.
left=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM \"ConstrainedDefinition\"
  WHERE json_extract(\"DesignGeometry\", '\$.ComponentModel') IS NOT NULL") || fail "cannot read the definitions"
[ "$left" = "0" ] || fail "$left roads keep components after the undo"
# The draw-tool base's configurator names a layout action a plain road's
# controller lacks.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: component_convert"
