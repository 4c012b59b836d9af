#!/usr/bin/env bash
# The canvas toolbar of the real terrovan, worked with the mouse and the
# keyboard: a sample model is made, terrovan starts from a temporary
# application folder (a copy of the program beside links to the build's
# libraries and data, plus the test plug-in), and the plug-in opens the
# model, checks the toolbar shows the main menu's groups and is not blank
# on screen, selects all with Ctrl+A and deletes, undoes and redoes with shortcuts
# on the focused view and through the toolbar, goes home with the home
# button and back with Esc, closes the model through the toolbar and leaves
# with Alt+F4. The script checks the plug-in's status, the screenshot of the
# toolbar, the model file's feature count after the run, and that nothing
# was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   toolbar_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

TERROVAN=$1
PLUGIN=$2
CREATE=$3

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_begin toolbar-e2e

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/out*/status.txt; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  for f in "$LOG_DIR"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; tail -n 60 "$f" >&2; }; done
  exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no X server: run under xvfb-run"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_app_folder "$PLUGIN" zz_toolbarflow.orivplugin.so

"$CREATE" "$WORK/models" ToolbarModel --features 300 --size 500 || fail "no sample model"
MODEL=$(ls "$WORK"/models/ToolbarModel*.sqlite 2>/dev/null | head -n 1)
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

export ORIV_E2E_TOOLBAR_MODEL="$MODEL" QT_QPA_PLATFORM=xcb
run() {
  local out=$1 status
  mkdir -p "$out"
  ORIV_E2E_TOOLBAR_OUT="$out" timeout -k 5 170 "$APP/$(basename "$TERROVAN")" -NO_DIALOGS; status=$?
  [ $status -eq 0 ] || fail "terrovan ended with status $status"
  grep -q '^ok ' "$out/status.txt" 2>/dev/null || fail "the plug-in did not finish the flow"
}
counted() { awk -v s="$2" '$1 == "count" && $2 == s { print $3 }' "$1/status.txt"; }

run "$WORK/out"
before=$(counted "$WORK/out" before)
[ "$before" = "$BEFORE" ] || fail "the plug-in counted $before features before, the file $BEFORE"
for step in deleted redone "redone by mouse"; do
  n=$(awk -v s="$step" '$1 == "count" { line = $0; sub(/^count /, "", line); sub(/ [0-9]+$/, "", line); if (line == s) print $NF }' "$WORK/out/status.txt")
  [ -n "$n" ] && [ "$n" -lt "$BEFORE" ] || fail "$step left ${n:-nothing} of $BEFORE features"
done
for step in undone "undone by keyboard" "undone by mouse"; do
  n=$(awk -v s="$step" '$1 == "count" { line = $0; sub(/^count /, "", line); sub(/ [0-9]+$/, "", line); if (line == s) print $NF }' "$WORK/out/status.txt")
  [ "$n" = "$BEFORE" ] || fail "$step brought back ${n:-nothing} of $BEFORE features"
done
grep -q '^group ' "$WORK/out/status.txt" || fail "the toolbar showed no group of the main menu"
[ -s "$WORK/out/toolbar.png" ] || fail "no screenshot of the toolbar"
grep '^shot ' "$WORK/out/status.txt"

AFTER=$(features) || fail "cannot count the features after the run"
[ "$AFTER" = "$BEFORE" ] || fail "the model file holds $AFTER of $BEFORE features after the run"

ls "$LOG_DIR"/*.log >/dev/null 2>&1 || fail "no log written"
if grep -H -E '\[(Error|Fatal)\]' "$LOG_DIR"/*.log >&2; then
  fail "errors in the log"
fi
echo "PASS: toolbar_flow"
