#!/usr/bin/env bash
# Roads drawn and edited in the real terrovan: it starts from a temporary
# application folder with the test plug-in, which makes a new model through
# the New Model dialog with the metric road standards, draws a design road
# with the palette's road tool and the road-creation panel (stored with a
# profile on its ground; a radius of -50 and a speed of 1000 flagged there
# whole with the range, the speed of 1000 refused alike in the drawn road's
# stack), drags its middle
# PI with the edit tool and undoes it, drags it 20 m east by its box's move
# triad and undoes that, draws a component road of the panel's
# assembly (the panel first naming the tool's own) and inserts a barrier with the place tool and undoes that, moves
# the component road as the design road and undoes that, then
# closes the model and opens it again. The script checks the notes, the
# screenshot's file, the model file after the run (both roads kept, the
# component road's references as drawn, the standards) and that nothing was
# logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   roads_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin roads-e2e zz_roads.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

mkdir -p "$WORK/models"
MODEL="$WORK/models/RoadsModel.sqlite"
e2e_run ROADS "did not finish the roads flow"
grep -E '^(model|panel|row|profile|road|component|drag|references|shot|reopened) ' "$OUT/status.txt"
for step in "model made with AASHTO_Metric_2011" "panel speed" "panel radius -50 kept '-50' tip 'Enter a value" "panel speed 1000 tip 'Enter a value between" "road speed 1000 tip 'Enter a value between" "panel names" "panel assembly" "row drawn" "profile PVIs" "row edited" \
            "row undone" "road moved" "road move undone" "references drawn" "references inserted" "references undone" \
            "component road moved" "component road move undone" "reopened"; do
  grep -q "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
[ -s "$OUT/roads.png" ] || fail "no screenshot roads.png"
[ -f "$MODEL" ] || fail "the New Model dialog made no model file"
roads=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Road"') || fail "the model file has no road table"
[ "$roads" -ge 2 ] || fail "the two drawn roads are not in the file ($roads)"
standards=$(sqlite3 -readonly "$MODEL" "SELECT value FROM kvon_meta WHERE key = 'DesignStandards.0'")
[ "$standards" = "AASHTO_Metric_2011" ] || fail "the model file keeps the standards '$standards'"
speed=$(sqlite3 -readonly "$MODEL" "SELECT json_extract(\"DesignGeometry\", '\$.DesignSpeeds[0].Speed')
  FROM \"ConstrainedDefinition\" WHERE \"ID\" = (SELECT min(\"ID\") FROM \"ConstrainedDefinition\")")
[ "$speed" = "60.0" ] || fail "the design road keeps the speed '$speed', typed 60 in the panel"
drawn=$(awk '$1 == "references" && $2 == "drawn" { print $3 }' "$OUT/status.txt")
stored=$(sqlite3 -readonly "$MODEL" "SELECT sum(json_array_length(zone.value, '\$.References'))
  FROM \"ConstrainedDefinition\" AS d, json_each(json_extract(d.\"DesignGeometry\", '\$.ComponentModel.Zones')) AS zone
  WHERE d.\"ID\" = (SELECT max(\"ID\") FROM \"ConstrainedDefinition\")")
[ "$stored" = "$drawn" ] || fail "the component road keeps $stored references, drawn with $drawn"
# The draw-tool base's configurator names a layout action a plain road's
# controller lacks; the shipped library has no material groups, so a
# component road's row keeps its class colour (its lanes are drawn in the
# assembly's own colours). That warning names the road's instanced style,
# whose JSON runs over several lines: its first line is what shows here.
e2e_log_clean 'The draw configurator offers no layout action this controller has|\[Warning\] Style "\{'
echo "PASS: roads"
