#!/usr/bin/env bash
# A database server in the real terrovan: a PostgreSQL server of our own
# (e2e_dbserver.sh), a new model made through the New Model dialog, the
# Data Sources dock's database button, the PostgreSQL page of Connect to
# Data Source filled and logged in, the buildings table chosen, Building
# picked, the Table page's Height given height_m from its cell's list and
# Close & Refresh clicked; then a refresh from the dock asks for
# the password that was not to be remembered (see
# plugins/DbServerFlowPlugin.cpp). The model file holds the three buildings,
# and neither it nor the settings nor the log hold the password.
# Needs an X server (run under xvfb-run; label "display").
#   db_server_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/e2e_common.sh"
source "$here/e2e_dbserver.sh"
e2e_display_begin db-server-e2e zz_dbserver.orivplugin.so "$@"
e2e_window_manager
e2e_pg_start

mkdir -p "$WORK/models"
MODEL="$WORK/models/ServerModel.sqlite"
export ORIV_E2E_DBSERVER_SERVICE="localhost:$PG_PORT" ORIV_E2E_DBSERVER_PASSWORD="$PG_PASSWORD"
E2E_SHOW="" e2e_run DBSERVER "did not finish the database server flow"
grep -E '^(value|count) ' "$OUT/status.txt"
[ -f "$MODEL" ] || fail "the New Model dialog made no model file"
grep -q '^value databases .*gis' "$OUT/status.txt" || fail "the server's databases were not listed"
grep -q '^value opened on MySQL$' "$OUT/status.txt" || fail "Connect to Data Source did not open on the first server kind that connects"
grep -q '^value listed buildings PostgreSQL PostgreSQL$' "$OUT/status.txt" || fail "the dock does not list buildings as a PostgreSQL table"
grep -q '^value prompt buildings surveyor$' "$OUT/status.txt" || fail "the refresh did not ask for the password of buildings"
buildings=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Building") || fail "the model file has no Building table"
[ "$buildings" = 3 ] || fail "the model file holds $buildings buildings, not 3"
grep -q '^value Height mapped "height_m"$' "$OUT/status.txt" || fail "height_m was not picked from the Height cell's list"
heights=$(sqlite3 -readonly "$MODEL" "SELECT group_concat(Height, ' ') FROM (SELECT Height FROM Building ORDER BY Height)") \
  || fail "cannot read the buildings' heights"
[ "$heights" = "3.2 7.5 21.0" ] || fail "the buildings are '$heights' m high, not the 3.2 7.5 21.0 of their height_m"
for shot in connect-page tables login; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
if grep -rqF -- "$PG_PASSWORD" "$MODEL" "$(dirname "$MODEL")" "$XDG_CONFIG_HOME" "$LOG_DIR" 2>/dev/null; then
  fail "the password is stored"
fi
e2e_log_clean
echo "PASS: db_server"
