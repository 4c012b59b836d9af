#!/usr/bin/env bash
# A new model made through the real terrovan's New Model dialog: terrovan
# starts from a temporary application folder with the test plug-in and a
# fresh home, and the plug-in presses Ctrl+N, fills the dialog (an extent
# of 3 km, then the system EPSG:32633), looks at the first frames, the
# camera and the status line, draws a building in the middle of the view
# and a design road across it (drawn once deselected), turns the wheel and
# presses F4, then places a dropped 3-D model with Interactive Placing.
# Then a second model, without an extent: its ground before and after a
# building and a design road are drawn on it; and a third with the dialog's
# defaults (LL84, no extent), stored in degrees. The script checks the
# plug-in's status, the model file's system, extent, building, design road
# and placed model, and that nothing was logged at warning level.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   new_model_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin new-model-e2e zz_newmodelflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
command -v openbox >/dev/null || fail "openbox is missing"

# The window manager activates windows as a user's does: a picker that
# takes the activation takes the keys typed into its field.
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM=$!
trap 'kill "$WM" 2>/dev/null; [ -n "${ORIV_E2E_KEEP:-}" ] || rm -rf "$WORK"' EXIT

mkdir -p "$WORK/models"
MODEL="$WORK/models/Extent Model.sqlite"
E2E_SHOW="first.png"
e2e_run NEWMODEL "did not finish the new model flow"
grep -E '^(refused|database|ground|sources|camera|status|building|design road|wheel|home|model|placing|placed) ' "$OUT/status.txt"
grep -q '^refused .*The UCS field: "99999" names no coordinate system' "$OUT/status.txt" \
  || fail "a UCS that names no system was not refused with the field named"
grep -q '^database system EPSG:32633$' "$OUT/status.txt" || fail "one click on the suggestion did not apply it"

[ -f "$MODEL" ] || fail "no model file at $MODEL"
srs=$(sqlite3 -readonly "$MODEL" "SELECT organization || ':' || organization_coordsys_id FROM gpkg_spatial_ref_sys \
  WHERE srs_id = (SELECT srs_id FROM gpkg_geometry_columns WHERE table_name = 'Building')") || fail "cannot read the system"
[ "$srs" = "EPSG:32633" ] || fail "the buildings are stored in $srs, not EPSG:32633"
inside=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building" WHERE MinX >= 500000 AND MaxX <= 502993 AND MinY >= 5299628 AND MaxY <= 5302631') \
  || fail "cannot read the buildings"
[ "$inside" = 1 ] || fail "$inside buildings inside the extent in the file"
placed=$(sqlite3 -readonly "$MODEL" "SELECT json_extract(mapping, '\$.model.simplification') || ' ' || json_extract(mapping, '\$.placement.placed') \
  FROM kvon_datasource WHERE name = 'cube'") || fail "cannot read the data sources"
[ "$placed" = "40 1" ] || fail "the placed cube is stored as '$placed', not simplified to 40 and placed"
# Both 3-D models imported, each file copied into a folder of its own.
models=$(sqlite3 -readonly "$MODEL" 'SELECT "Uri" FROM "Model3D" ORDER BY "ID"') || fail "cannot read the 3-D models"
names=$(for uri in $models; do basename "$uri"; done | tr '\n' ' ')
[ "$names" = "squares.obj cube.obj " ] || fail "the model file names the 3-D models '$models', not squares.obj and cube.obj"
road=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Road" WHERE MinX >= 500000 AND MaxX <= 502993 AND MinY >= 5299628 AND MaxY <= 5302631') \
  || fail "cannot read the roads"
[ "$road" = 1 ] || fail "$road design roads inside the extent in the file"
for f in first drawn road home preview model placing placed; do [ -s "$OUT/$f.png" ] || fail "no screenshot $f.png"; done
# The draw-tool base's own configurator names a layout action the design
# road's controller has not.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
! grep -q "reaches over more than" "$LOG_DIR"/*.log || fail "a tile set reached over too many tiles"

# A second model, made without an extent: its placeholder ground stays
# around the first building drawn on it.
OUT="$WORK/out-bare"
MODEL="$WORK/models/Bare Model.sqlite"
ORIV_E2E_NEWMODEL_BARE=1 e2e_run NEWMODEL "did not finish the flow of a model without an extent"
grep -E '^(ground|building|design road) ' "$OUT/status.txt"
bare=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building"') || fail "cannot read the buildings of $MODEL"
[ "$bare" = 1 ] || fail "$bare buildings in the model without an extent"
for f in first drawn road; do [ -s "$OUT/$f.png" ] || fail "no screenshot $f.png of the model without an extent"; done
e2e_log_clean 'The draw configurator offers no layout action this controller has'
! grep -q "reaches over more than" "$LOG_DIR"/*.log || fail "a tile set reached over too many tiles"

# A third model with the dialog's defaults: no extent, the database system
# LL84. The file keeps the building and the road in degrees near where
# they were drawn; the view draws them in metres.
OUT="$WORK/out-geographic"
MODEL="$WORK/models/Geographic Model.sqlite"
ORIV_E2E_NEWMODEL_BARE=1 ORIV_E2E_NEWMODEL_DEFAULTS=1 e2e_run NEWMODEL "did not finish the flow of a model in LL84"
grep -E '^(ground|building|design road) ' "$OUT/status.txt"
srs=$(sqlite3 -readonly "$MODEL" "SELECT organization || ':' || organization_coordsys_id FROM gpkg_spatial_ref_sys \
  WHERE srs_id = (SELECT srs_id FROM gpkg_geometry_columns WHERE table_name = 'Building')") || fail "cannot read the system"
[ "$srs" = "EPSG:4326" ] || fail "the buildings of the model in LL84 are stored in $srs, not EPSG:4326"
# A few metres across in degrees, and the spatial index agrees with the rows.
small=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building" b JOIN "rtree_Building_Geometry" r ON r.id = b.ID
  WHERE b.MaxX - b.MinX BETWEEN 1e-6 AND 0.01 AND b.MaxY - b.MinY BETWEEN 1e-6 AND 0.01
  AND abs(r.minx - b.MinX) < 1e-5 AND abs(r.maxy - b.MaxY) < 1e-5') || fail "cannot read the buildings of $MODEL"
[ "$small" = 1 ] || fail "$small buildings of the model in LL84 are stored a few metres across in degrees"
for f in first drawn road; do [ -s "$OUT/$f.png" ] || fail "no screenshot $f.png of the model in LL84"; done
e2e_log_clean 'The draw configurator offers no layout action this controller has'

echo "PASS: new_model_flow"
