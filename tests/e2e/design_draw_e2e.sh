#!/usr/bin/env bash
# Drawing design geometry in the real terrovan: a sample model is made,
# terrovan starts from a temporary application folder with the test plug-in,
# and the plug-in draws a design line with the palette's line tool (three
# clicks, 25 typed into the last length label, Return) and a three-PI road
# centreline with the palette's Design Roads, a road tool derived from the
# draw-tool base (then opens the profile dock on it with the Profile View
# command and looks for its ground line; with the dock open it starts a
# second road and sees the profile's ground line follow the road being drawn,
# then cancels it with Escape), checking the grip, labels and
# status line while drawing, the rows stored, the pixels drawn and Undo "New
# feature". The classes drawn into are the sample's own. The script checks
# the rows in the file after the run and that nothing was logged at error
# level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   design_draw_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin design-draw-e2e zz_designdraw.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model DesignModel --features 40 --size 500

e2e_run DESIGN "did not finish the design drawing flow"
grep -E '^(count|line|road|grip|length|stored|the) ' "$OUT/status.txt"
grep -q '^the profile: ' "$OUT/status.txt" || fail "the profile view did not show the road's ground"
grep -q '^the line drawn: ' "$OUT/status.txt" || fail "the line was not seen drawn"
grep -q '^the road drawn: ' "$OUT/status.txt" || fail "the road was not seen drawn"
grep -q '^the profile while drawing: ' "$OUT/status.txt" || fail "the profile did not follow the road being drawn"
rows() { sqlite3 -readonly "$MODEL" "SELECT count(*) FROM \"$1\""; }
railways=$(rows Railway) || fail "the model file has no railway table"
[ "$railways" = "$(( $(e2e_counted 'railways before') + 1 ))" ] || fail "the file holds $railways railways after the run"
[ "$(rows Road)" = "$(( $(e2e_counted 'roads before') + 1 ))" ] || fail "the file holds $(rows Road) roads"
parents=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Road" r JOIN "ConstrainedDefinition" d
  ON r."ParentGuid" = d."Guid" WHERE r."ParentTable" = '"'ConstrainedDefinition'"' AND d."AssetType" = '"'Road'"'
  AND r."ID" = (SELECT max("ID") FROM "Road")') \
  || fail "cannot read the road's definition"
[ "$parents" = "1" ] || fail "the drawn road names no road definition"
for shot in drawing line road profile drawing-profile window; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
# The draw-tool base's own configurator names a layout action the
# controller of a plain line lacks; the core says so once a tool starts.
# The road tool's mini toolbar asks for a style sheet the resources lack.
e2e_log_clean 'The draw configurator offers no layout action this controller has|LabeledSpinBoxStack\.qss'
echo "PASS: design_draw"
