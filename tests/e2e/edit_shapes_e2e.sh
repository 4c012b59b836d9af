#!/usr/bin/env bash
# Shapes edited in the real terrovan: a sample model is made, terrovan starts
# from a temporary application folder with the test plug-in, and the plug-in
# gives the model a draw tool of rounded areas, a terrain overlay and a point
# cloud, draws a rounded area and reads its area label, rescales the overlay
# with its scaling grip and moves the point cloud, each one undo step, and
# undoes the last two (see plugins/EditShapesPlugin.cpp). The script checks
# what the plug-in noted, the model file after the run and that nothing but
# the tool's untranslated name was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   edit_shapes_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin edit-shapes-e2e zz_editshapes.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model ShapesModel --features 40 --size 500

E2E_SHOW="rounded.png rescaled.png" e2e_run EDITSHAPES "did not finish the shape editing flow"
grep -E '^value ' "$OUT/status.txt"
grep -q '^value rounded area ' "$OUT/status.txt" || fail "no rounded area noted"
grep -q '^value overlay back ' "$OUT/status.txt" || fail "the overlay did not come back after Undo"
grep -q '^value cloud back' "$OUT/status.txt" || fail "the point cloud did not come back after Undo"
# The file after the run: the rounded coverage stays; the cloud has no placement.
placement=$(sqlite3 -readonly "$MODEL" 'SELECT coalesce("BaseXForm", '"'none'"') FROM "PointCloud"') \
  || fail "cannot read the point cloud's placement"
case "$placement" in
  none|"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1") ;;
  *) fail "after Undo the model file holds the placement '$placement'" ;;
esac
[ -s "$OUT/rounded.png" ] || fail "no screenshot rounded.png"
[ -s "$OUT/rescaled.png" ] || fail "no screenshot rescaled.png"
# The model's own tool has no translated palette name: the one warning the
# flow causes.
e2e_log_clean 'Missing translation for: RoundedPark'
echo "PASS: edit_shapes"
