#!/usr/bin/env bash
# A design road's lane zones edited in the real terrovan, on a sample model:
# a straight road drawn with the Design Roads tool; in the stack's Lanes
# Forward mode a right-click on its middle, "Split Zone" > "2 Lanes" and the
# station picked there make a second zone of two lanes forward, one undo
# step: the drawn road (its surface in the tiles the view draws) is a lane,
# 3.5 m, wider to its right over that zone and as it was before it; Undo
# takes the zone back. Between, a click selects the first zone (the
# transition's grip stands on the drawn road: grip.png), the pointer
# over the new one outlines it (the outline's blue seen on the road in the
# view: outlined.png) and a click selects it. The script checks the notes,
# the screenshots, the file after the run and that nothing was logged at
# warning level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   lane_zones_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin lane-zones-e2e zz_lanezones.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

e2e_sample_model LaneZonesModel --features 20 --size 500

e2e_run LANEZONES "did not finish the lane zones flow"
grep -E '^(road|drawn|zones?|lanes|outline|undone) ' "$OUT/status.txt"
for step in "road drawn" "drawn before" "zones edited in mode 3" "zones split at" "lanes 2 drawn" \
  "zone 0 selected and drawn" "grip on the road" "zone 1 outlined" "outline pixels on the road" "zone 1 selected and drawn" "undone, one zone"; do
  grep -q "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
[ -s "$OUT/widened.png" ] || fail "no screenshot widened.png"
[ -s "$OUT/outlined.png" ] || fail "no screenshot outlined.png"
[ -s "$OUT/grip.png" ] || fail "no screenshot grip.png"
# Undone: the road keeps no second zone.
zones=$(sqlite3 -readonly "$MODEL" "SELECT coalesce(json_array_length(\"DesignGeometry\", '\$.Zones.LanesForward'), 0)
  FROM \"ConstrainedDefinition\" ORDER BY \"ID\" DESC LIMIT 1") || fail "cannot read the definition"
[ "$zones" -le 1 ] || fail "the road keeps $zones lane zones after the undo"
# The draw-tool base's configurator names a layout action a plain road's
# controller lacks.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: lane_zones"
