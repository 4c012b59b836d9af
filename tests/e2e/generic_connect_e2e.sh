#!/usr/bin/env bash
# Any feature file through the Generic page of Connect to Data Source in the
# real terrovan: a new model made through the New Model dialog, the Data
# Sources dock's database button, Generic picked, the GeoJSON provider, the
# file's path and a configuration string typed and OK: the explorer says the
# provider takes no configuration string and adds nothing. The dialog opened
# again starts on Generic; without the configuration string the file becomes
# a data source, configured as buildings and imported (see
# plugins/GenericConnectFlowPlugin.cpp). The model file then holds the two
# buildings and one data source reading the file.
# Needs an X server (run under xvfb-run; label "display").
#   generic_connect_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin generic-connect-e2e zz_genericconnect.orivplugin.so "$@"
e2e_window_manager

mkdir -p "$WORK/models" "$WORK/data"
MODEL="$WORK/models/GenericModel.sqlite"
FILE="$WORK/data/footprints.geojson"
cat >"$FILE" <<'JSON'
{"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"name": "north"}, "geometry": {"type": "Polygon", "coordinates":
  [[[13.4000, 52.5000], [13.4003, 52.5000], [13.4003, 52.5002], [13.4000, 52.5002], [13.4000, 52.5000]]]}},
 {"type": "Feature", "properties": {"name": "south"}, "geometry": {"type": "Polygon", "coordinates":
  [[[13.4010, 52.4990], [13.4013, 52.4990], [13.4013, 52.4992], [13.4010, 52.4992], [13.4010, 52.4990]]]}}
]}
JSON
export ORIV_E2E_GENERIC_FILE="$FILE"
E2E_SHOW="" e2e_run GENERIC "did not finish the generic connection flow"
grep -E '^(value|count) ' "$OUT/status.txt"
[ -f "$MODEL" ] || fail "the New Model dialog made no model file"
grep -q '^value refused .*takes no configuration string' "$OUT/status.txt" \
  || fail "the configuration string was not refused with its reason"
[ -s "$OUT/refused.png" ] || fail "no screenshot refused.png"
buildings=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Building") || fail "the model file has no Building table"
[ "$buildings" = 2 ] || fail "the model file holds $buildings buildings, not 2"
e2e_log_clean
echo "PASS: generic_connect"
