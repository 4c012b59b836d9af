#!/usr/bin/env bash
# Shapes edited in the real terrovan, on a model the New Model dialog makes:
# terrovan starts from a temporary application folder with the test plug-in,
# which draws a rounded area with the model's draw tool and reads its area
# label, drops a LAS cloud and a plan image (a PNG that says nowhere where it
# lies) on the window, places the plan by hand as a terrain overlay,
# rescales it with its scaling grip and drags the cloud by its box's move
# triad, each one undo step, and undoes the last two (see
# plugins/EditShapesPlugin.cpp). The script checks what the plug-in noted,
# the model file after the run and that nothing but the tool's untranslated
# name was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   edit_shapes_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin edit-shapes-e2e zz_editshapes.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

mkdir -p "$WORK/models"
MODEL="$WORK/models/ShapesModel.sqlite"
E2E_SHOW="rounded.png placed.png rescaled.png" e2e_run EDITSHAPES "did not finish the shape editing flow"
grep -E '^value ' "$OUT/status.txt"
[ -f "$MODEL" ] || fail "the New Model dialog made no model file"
grep -q '^value rounded area ' "$OUT/status.txt" || fail "no rounded area noted"
grep -q "^value dialog type 'TerrainOverlay' of TerrainOverlay\$" "$OUT/status.txt" \
  || fail "the plan's dialog did not offer only TerrainOverlay"
grep -q '^value overlay placed 80.00 m x 80.00 m' "$OUT/status.txt" || fail "the overlay is not 80 m a side"
grep -q '^value overlay back ' "$OUT/status.txt" || fail "the overlay did not come back after Undo"
grep -q '^value cloud back' "$OUT/status.txt" || fail "the point cloud did not come back after Undo"
# The file after the run: the overlay names its copied plan; the cloud has no placement.
uri=$(sqlite3 -readonly "$MODEL" 'SELECT "Uri" FROM "TerrainOverlay"') || fail "cannot read the overlay"
[ "$uri" = "Rasters/plan.png" ] || fail "the overlay names '$uri', not its copy Rasters/plan.png"
[ -s "$WORK/models/ShapesModel.files/Rasters/plan.png" ] || fail "the plan was not copied into the model's files folder"
placement=$(sqlite3 -readonly "$MODEL" 'SELECT coalesce("BaseXForm", '"'none'"') FROM "PointCloud"') \
  || fail "cannot read the point cloud's placement"
case "$placement" in
  none|"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1") ;;
  *) fail "after Undo the model file holds the placement '$placement'" ;;
esac
for shot in rounded placed rescaled; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
# The model's own tool has no translated palette name: the one warning the
# flow causes.
e2e_log_clean 'Missing translation for: RoundedPark'
echo "PASS: edit_shapes"
