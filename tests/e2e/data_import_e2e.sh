#!/usr/bin/env bash
# Outside data in the real terrovan: the sample model (UTM 33N) is made,
# terrovan starts from a temporary application folder with the test plug-in,
# which writes a GeoTIFF terrain in WGS 84, a Shapefile of roads in UTM 32N
# and a LAS point cloud, drops each on the main window, answers the Data
# Source Configuration dialog (NAME to Name, LANES to Lanes) with Close &
# Refresh, checks the stored rows and the drawn view, and undoes the three
# imports (see plugins/DataImportFlowPlugin.cpp).
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   data_import_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin data-import-e2e zz_dataimport.orivplugin.so "$@"

e2e_sample_model ImportModel
e2e_run IMPORT "did not finish the data import flow"
grep -E '^value ' "$OUT/status.txt"
for drop in 1 2 3; do
  grep -q "^value drop$drop-undo Refresh data source(s)\$" "$OUT/status.txt" || fail "import $drop is not the refresh's step"
done
grep -q '^value roads 2 guid ' "$OUT/status.txt" || fail "the roads do not hold their source's guid"
grep -q '^value cloud rows 1 ' "$OUT/status.txt" || fail "the cloud has no row"
before=$(awk '$1 == "value" && $2 == "rows" && $3 == "before" { print $4 }' "$OUT/status.txt")
after=$(awk '$1 == "value" && $2 == "rows" && $3 == "after" && $5 == 3 { print $6 }' "$OUT/status.txt")
[ -n "$before" ] && [ "$before" = "$after" ] || fail "after the undos the model holds '$after', before the drops '$before'"
[ -s "$OUT/import-roads.png" ] && [ -s "$OUT/import-cloud.png" ] || fail "no screenshots"
e2e_log_clean
echo "PASS: data_import"
