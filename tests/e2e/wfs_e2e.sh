#!/usr/bin/env bash
# A web feature service in the real terrovan: the test plug-in serves a small
# OGC API Features service on 127.0.0.1, makes a new model through the New
# Model dialog, and from the Data Sources dock's database button connects to
# an address that never answers and clicks Cancel on the connect's progress
# (back at once, no message, nothing added); then connects to the service,
# ticks its buildings, picks Building, gives the Table page's Height the
# service's height_m from its cell's list and clicks Close & Refresh (see
# plugins/WebFeatureServiceFlowPlugin.cpp). The model file holds the three
# buildings at their heights.
# Needs an X server (run under xvfb-run; label "display").
#   wfs_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin wfs-e2e zz_wfs.orivplugin.so "$@"
e2e_window_manager

mkdir -p "$WORK/models"
MODEL="$WORK/models/ServiceModel.sqlite"
E2E_SHOW="" e2e_run WFS "did not finish the web feature service flow"
grep -E '^(value|count) ' "$OUT/status.txt"
[ -f "$MODEL" ] || fail "the New Model dialog made no model file"
grep -q '^value connecting Connecting to http://127.0.0.1:[0-9]*/mute\.\.\.$' "$OUT/status.txt" \
  || fail "the connect to the silent address showed no progress naming it"
grep -q '^value cancelled after [0-9]* ms, features \([0-9]*\) before \1$' "$OUT/status.txt" \
  || fail "the cancelled connect added something or was not checked"
grep -q '^value Height mapped "height_m"$' "$OUT/status.txt" || fail "height_m was not picked from the Height cell's list"
buildings=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Building") || fail "the model file has no Building table"
[ "$buildings" = 3 ] || fail "the model file holds $buildings buildings, not 3"
heights=$(sqlite3 -readonly "$MODEL" "SELECT group_concat(Height, ' ') FROM (SELECT Height FROM Building ORDER BY Height)") \
  || fail "cannot read the buildings' heights"
[ "$heights" = "3.2 7.5 21.0" ] || fail "the buildings are '$heights' m high, not the 3.2 7.5 21.0 of their height_m"
for shot in connecting collections; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
e2e_log_clean
echo "PASS: wfs"
