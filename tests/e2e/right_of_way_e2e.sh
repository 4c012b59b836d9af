#!/usr/bin/env bash
# A right of way laid over a road through the road's menu in the real
# terrovan: the sample model is made, terrovan starts with the test plug-in,
# and the plug-in chooses Add Right of Way in Harbour Avenue's centre-line menu.
# The script checks the plug-in's notes, that the model file holds one right
# of way (after Undo and Redo) and that nothing was logged at warning level
# or above. See plugins/RightOfWayFlowPlugin.cpp.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   right_of_way_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin right-of-way-e2e zz_rightofway.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

e2e_sample_model RowModel
e2e_run ROW "did not finish the right-of-way flow"
grep -E '^(row|menu) ' "$OUT/status.txt"
grep -q '^row area .* centreline inside yes, 40 m off outside yes$' "$OUT/status.txt" \
  || fail "the right of way does not lie over the street's edges"
[ "$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "RightOfWay"')" = 1 ] \
  || fail "the model file does not hold one right of way"
[ "$(sqlite3 -readonly "$MODEL" "SELECT geometry_type_name FROM gpkg_geometry_columns WHERE table_name = 'RightOfWay'")" != "" ] \
  || fail "the right-of-way class is no GeoPackage feature table"
[ -s "$OUT/row.png" ] || fail "no screenshot"
e2e_log_clean
echo "PASS: right_of_way"
