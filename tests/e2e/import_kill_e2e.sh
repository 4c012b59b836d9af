#!/usr/bin/env bash
# A model killed right after a large import opens again in the real terrovan
# with every row. For each case the test plug-in opens a sample model of its
# own, imports a GeoJSON file of lots into Building through the Data Sources
# dock's refresh and kills the program (SIGKILL) once the rows are in the
# file, before the import's undo step is written (see
# plugins/ImportKillFlowPlugin.cpp). The killed file must pass SQLite's
# integrity check and hold the rows; the second run must open it with every
# row. 20,000 lots become the step "Recovered changes" as the model opens
# (the document's open then forgets the history, as every open does);
# 60,000 lots, more than recovery copies, are kept as they are without a
# step: the log says so and the open (as a user opens, with its messages)
# tells that they cannot be undone. How long each open took is printed.
# Needs an X server (run under xvfb-run; label "display").
#   import_kill_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin import-kill-e2e zz_importkill.orivplugin.so "$@"
e2e_window_manager

# Lots on a square grid over the sample's ground (10 m apart, closer when
# they would not fit), in its system: $1 of them into the GeoJSON file $2; a
# GeoPackage ($2 ending in .gpkg) is converted from one by ogr2ogr.
write_lots() {
  if [[ $2 == *.gpkg ]]; then
    write_lots "$1" "$2.geojson" || return 1
    ogr2ogr -f GPKG -a_srs EPSG:32633 -nln lots "$2" "$2.geojson" && rm -f "$2.geojson"
    return
  fi
  awk -v n="$1" 'BEGIN {
    side = int(sqrt(n)) + 1; d = 2800 / side; if (d > 10) d = 10; a = d * 0.6
    printf "{\"type\": \"FeatureCollection\", \"crs\": {\"type\": \"name\", \"properties\": {\"name\": \"urn:ogc:def:crs:EPSG::32633\"}},\n\"features\": [\n"
    for (i = 0; i < n; i++) {
      x = 500100 + (i % side) * d; y = 5500100 + int(i / side) * d
      printf "%s{\"type\": \"Feature\", \"properties\": {\"NAME\": \"Lot %d\"}, \"geometry\": {\"type\": \"Polygon\", \"coordinates\": [[[%.2f, %.2f], [%.2f, %.2f], [%.2f, %.2f], [%.2f, %.2f], [%.2f, %.2f]]]}}\n", (i ? "," : ""), i, x, y, x + a, y, x + a, y + a, x, y + a, x, y
    }
    printf "]}\n"
  }' >"$2"
}

buildings() { sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Building"; }

# $1 the lots to import, $2 the log line the reopen must write, $3 the
# message the reopen must show (empty: none), $4 the file's ending (geojson).
kill_and_reopen() {
  local rows=$1 recovered=$2 message=$3 before expected status
  echo "--- $rows lots"
  "$CREATE" "$WORK/models-$rows" Imports --features 200 || fail "no sample model"
  MODEL="$WORK/models-$rows/Imports.sqlite"
  [ -f "$MODEL" ] || fail "the sample model file is missing"
  mkdir -p "$WORK/data"
  export ORIV_E2E_IMPORTKILL_SOURCE="$WORK/data/lots-$rows.${4:-geojson}"
  write_lots "$rows" "$ORIV_E2E_IMPORTKILL_SOURCE" || fail "cannot write the lots"
  before=$(buildings) || fail "the sample model has no Building table"
  expected=$((before + rows))

  OUT="$WORK/out-import-$rows"
  mkdir -p "$OUT"
  env "ORIV_E2E_IMPORTKILL_MODEL=$MODEL" "ORIV_E2E_IMPORTKILL_OUT=$OUT" ORIV_E2E_IMPORTKILL_RUN=import \
    QT_QPA_PLATFORM=xcb timeout -k 5 "${E2E_RUN_LIMIT:-600}" "$APP/$(basename "$TERROVAN")" -NO_DIALOGS; status=$?
  grep -E '^(opened|imported) ' "$OUT/status.txt"
  grep -q '^ok ' "$OUT/status.txt" 2>/dev/null || fail "the plug-in did not finish the import run"
  [ $status -eq 137 ] || fail "the import run was not killed (status $status)"
  grep -qx "imported $expected" "$OUT/status.txt" || fail "the import did not write $rows rows before the kill"
  [ "$(sqlite3 -readonly "$MODEL" 'PRAGMA integrity_check')" = ok ] || fail "the killed model fails SQLite's integrity check"
  [ "$(buildings)" = "$expected" ] || fail "the killed model holds $(buildings) buildings, not $expected"

  OUT="$WORK/out-reopen-$rows"
  E2E_TIMEOUT=${E2E_RUN_LIMIT:-600} ORIV_E2E_IMPORTKILL_RUN=reopen e2e_run IMPORTKILL "did not finish the reopen run"
  grep -E '^(opened|rows|message) ' "$OUT/status.txt"
  if [ -n "$message" ]; then
    grep -q "^message $message" "$OUT/status.txt" || fail "the reopen did not tell: $message"
  elif grep -q '^message ' "$OUT/status.txt"; then
    fail "the reopen showed a message"
  fi
  grep -qx "rows $expected" "$OUT/status.txt" || fail "the reopened model does not hold the $expected buildings"
  [ "$(buildings)" = "$expected" ] || fail "the model file holds $(buildings) buildings after the reopen, not $expected"
  grep -hF "Changes of $MODEL left without a step" "$LOG_DIR"/*.log | grep -qF "$recovered" \
    || fail "the reopen did not recover the rows as: $recovered"
}

kill_and_reopen 20000 'became the step "Recovered changes"' ''
kill_and_reopen 60000 'were kept as they are: they and the steps before them cannot be undone' \
  'Changes Kept Without Undo: .* The changes were kept, but they cannot be undone, nor can the steps before them\.'
# A server import's size, too slow for CI in the sanitizer build (a
# 1,000,000-row import takes minutes): ORIV_E2E_IMPORTKILL_LARGE=1000000.
if [ -n "${ORIV_E2E_IMPORTKILL_LARGE:-}" ]; then
  E2E_RUN_LIMIT=3600 kill_and_reopen "$ORIV_E2E_IMPORTKILL_LARGE" 'were kept as they are' 'Changes Kept Without Undo: ' gpkg
fi
e2e_log_clean 'Changes of .* left without a step \([0-9]+ rows, [0-9]+ files\) were kept as they are'
echo "PASS: import_kill"
