#!/usr/bin/env bash
# Roads that cross meet in a junction, in the real terrovan: it starts from a
# temporary application folder with the test plug-in, which makes a new
# model through the New Model dialog, draws two crossing design roads with
# the palette's road tool, checks the junction in the file, on screen and in
# its property stack, types radii outside a corner's range (each refused
# whole with the range in words, nothing stored), a corner's radius, curb-return type (from its
# picker's pictures), offset and taper in the stack (each changing the drawn
# outline by its hand-worked area), drags a radius grip, converts it to a
# roundabout from its edit menu and from its stack's junction-type picker,
# undoes those steps and the road, then redoes the road and deletes it; a
# road across the first at 15 degrees makes a junction whose sharp corner
# shows its warning at the mouse, and the first road converted to a
# component road stays cut back to it. The script checks the notes, the
# screenshot, the model file after the run (one road, no junction) and that
# nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   intersections_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin intersections-e2e zz_junctions.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

mkdir -p "$WORK/models"
MODEL="$WORK/models/JunctionsModel.sqlite"
e2e_run JUNCTIONS "did not finish the intersections flow"
grep -E '^(junction|pixels|stack|roundabout|grip|typed|picker|warning|drawn) ' "$OUT/status.txt"
for step in "junction rows 1 arms 4 roads 2 cut arms 4" "pixels " "stack junction rows" \
            "typed refused radius '-50' kept '-50" "typed radius " "picker curb return .*:picture,.*:picture" "typed offset and taper " \
            "grip radius .* grew 1 cut grew 1" "junction menu convert 1 rebuild 1" "roundabout cut arms 4" "pixels roundabout" \
            "outline converted points [0-9]+ on the circle of 13, 8 off it" \
            "typed refused diameter '80' kept '80.* tip 'Enter a value between .*56.00" "typed diameter 40 radius 20" \
            "pixels diameter 40 icd 20 " "outline diameter 40 points [0-9]+ on the circle of 20, 8 off it" \
            "typed lanes lanes 2 apron 10 " "pixels two lanes icd 20 apron 10 island 8" \
            "roundel the lanes undone" "roundel the diameter undone" \
            "junction conversion undone" "stack roundabout picker .*Roundabout:picture" "pixels stack roundabout" \
            "stack conversion undone" "junction radius undone" "typed values undone" \
            "junction undone, roads 1" "pixels undone crossing" \
            "junction deleted, roads 1" "pixels deleted crossing" \
            "warning sharp corner 'The arms meet at too sharp an angle.'" \
            "drawn converted converted road [0-9]+: 0 triangles inside its junction"; do
  grep -Eq "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
[ -s "$OUT/junction.png" ] || fail "no screenshot junction.png"
roads=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Road"') || fail "the model file has no road table"
[ "$roads" = "1" ] || fail "the file holds $roads roads after the undo"
junctions=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Intersection"') || fail "the model file has no junction table"
[ "$junctions" = "0" ] || fail "the file holds $junctions junctions after the undo"
# The draw-tool base's configurator names a layout action a plain road's
# controller lacks.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: intersections"
