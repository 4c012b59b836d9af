#!/usr/bin/env bash
# The real terrovan's main window with a model, worked through its own
# actions: a sample model is made, terrovan starts from a temporary
# application folder (a copy of the program beside links to the build's
# libraries and data, plus the test plug-in), and the plug-in opens the
# model, selects all, deletes, undoes, closes it, reopens it from the
# recent-model action and exits through the window's exit action. The
# script checks the plug-in's status, the
# model file's feature count after the run, and that nothing was logged at
# error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   window_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

TERROVAN=$1
PLUGIN=$2
CREATE=$3

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_begin window-e2e

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/out*/status.txt; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  for f in "$LOG_DIR"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; tail -n 60 "$f" >&2; }; done
  exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no X server: run under xvfb-run"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_app_folder "$PLUGIN" zz_windowflow.orivplugin.so

"$CREATE" "$WORK/models" WindowModel --features 300 --size 500 || fail "no sample model"
MODEL=$(ls "$WORK"/models/WindowModel*.sqlite 2>/dev/null | head -n 1)
[ -n "$MODEL" ] || fail "the sample model file is missing"

# The features in the model file: the rows of its feature tables (names
# quoted as identifiers).
features() {
  local total=0 table n
  while IFS= read -r table; do
    n=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM \"${table//\"/\"\"}\"") || return 1
    total=$((total + n))
  done < <(sqlite3 -readonly "$MODEL" "SELECT table_name FROM gpkg_contents WHERE data_type = 'features'")
  echo "$total"
}
BEFORE=$(features) || fail "cannot count the features"
[ "$BEFORE" -gt 0 ] || fail "the sample model has no features"

export ORIV_E2E_WINDOW_MODEL="$MODEL" QT_QPA_PLATFORM=xcb
run() {
  local out=$1 status
  mkdir -p "$out"
  ORIV_E2E_WINDOW_OUT="$out" timeout -k 5 170 "$APP/$(basename "$TERROVAN")" -NO_DIALOGS; status=$?
  [ $status -eq 0 ] || fail "terrovan ended with status $status"
  grep -q '^ok ' "$out/status.txt" 2>/dev/null || fail "the plug-in did not finish the flow"
}
counted() { awk -v s="$2" '$1 == "count" && $2 == s { print $3 }' "$1/status.txt"; }

run "$WORK/out"
before=$(counted "$WORK/out" before)
deleted=$(counted "$WORK/out" deleted)
undone=$(counted "$WORK/out" undone)
[ "$before" = "$BEFORE" ] || fail "the plug-in counted $before features before, the file $BEFORE"
[ -n "$deleted" ] && [ "$deleted" -lt "$BEFORE" ] || fail "Delete left $deleted of $BEFORE features"
[ "$undone" = "$BEFORE" ] || fail "Undo brought back $undone of $BEFORE features"
echo "features: $BEFORE, after Delete $deleted, after Undo $undone"
reopened=$(counted "$WORK/out" reopened)
[ "$reopened" = "$BEFORE" ] || fail "reopened with $reopened of $BEFORE features"

AFTER=$(features) || fail "cannot count the features after the run"
[ "$AFTER" = "$BEFORE" ] || fail "the model file holds $AFTER of $BEFORE features after the run"

ls "$LOG_DIR"/*.log >/dev/null 2>&1 || fail "no log written"
if grep -H -E '\[(Error|Fatal)\]' "$LOG_DIR"/*.log >&2; then
  fail "errors in the log"
fi
echo "PASS: window_flow"
