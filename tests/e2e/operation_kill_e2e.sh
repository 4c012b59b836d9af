#!/usr/bin/env bash
# A model killed during a pad's grading and during a drainage sizing opens
# again in the real terrovan with the operation's rows as written. For each
# operation the test plug-in opens the shipped "Sample Village" from its
# tile (a private home each), starts the operation as the pad grading and
# drainage sizing flows do ("Material/Grass" dropped on a face of Yard
# Pad's grading; Size Drainage Network on Canal Road) and kills the program
# (SIGKILL) as the operation's undo step is about to be committed: its rows
# are in the file, its step is not (see plugins/OperationKillFlowPlugin.cpp).
# The killed file must pass SQLite's integrity check and hold the operation's
# rows (changed from the shipped sample); the second run must open it
# without a message, its model must show the rows with the values read from
# the killed file, and the log must say they became the step "Recovered
# changes". How long each open took is printed.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
# Needs openbox.
#   operation_kill_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin operation-kill-e2e zz_operationkill.orivplugin.so "$@"
e2e_window_manager
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
SHIPPED="$APP/SampleModels/Sample Village.sqlite"
[ -f "$SHIPPED" ] || fail "the build made no sample model"

# The rows of class $2 in model file $1, column $3 as the plug-in notes it.
rows_of() {
  sqlite3 -readonly -separator ' ' "$1" "SELECT 'row', ID, CASE WHEN \"$3\" IS NULL THEN 'null'
    WHEN typeof(\"$3\") IN ('integer', 'real') THEN printf('%.9f', \"$3\")
    ELSE hex(CAST(\"$3\" AS BLOB)) END FROM \"$2\" ORDER BY ID"
}

# $1 the run (grading, sizing), $2 the class its rows are in, $3 the column
# it changes.
kill_and_reopen() {
  local run=$1 class=$2 column=$3 status model
  echo "--- $run"
  export HOME="$WORK/home-$run"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  LOG_DIR="$XDG_DATA_HOME/Corvane/Corvane Terrovan/logs"
  mkdir -p "$HOME"
  OUT="$WORK/out-$run"
  mkdir -p "$OUT"
  env "ORIV_E2E_OPKILL_MODEL=Sample Village" "ORIV_E2E_OPKILL_OUT=$OUT" "ORIV_E2E_OPKILL_RUN=$run" \
    QT_QPA_PLATFORM=xcb timeout -k 5 200 "$APP/$(basename "$TERROVAN")" -NO_DIALOGS; status=$?
  grep -E '^(file|killed|step with) ' "$OUT/status.txt"
  grep -q '^ok ' "$OUT/status.txt" 2>/dev/null || fail "the plug-in did not finish the $run run"
  [ $status -eq 137 ] || fail "the $run run was not killed (status $status)"
  model=$(sed -n 's/^file //p' "$OUT/status.txt")
  [ -f "$model" ] || fail "the user's copy of the sample is missing: $model"
  [ "$(sqlite3 -readonly "$model" 'PRAGMA integrity_check')" = ok ] || fail "the killed model fails SQLite's integrity check"
  rows_of "$model" "$class" "$column" >"$WORK/killed-$run.txt" || fail "cannot read $class of the killed model"
  rows_of "$SHIPPED" "$class" "$column" >"$WORK/shipped-$run.txt" || fail "cannot read $class of the shipped sample"
  [ -s "$WORK/killed-$run.txt" ] || fail "the killed model has no $class rows"
  cmp -s "$WORK/killed-$run.txt" "$WORK/shipped-$run.txt" && fail "the killed model holds $class as shipped: the $run wrote nothing"
  echo "$(diff "$WORK/shipped-$run.txt" "$WORK/killed-$run.txt" | grep -c '^>') $class rows changed by the $run"

  OUT="$WORK/out-reopen-$run"
  MODEL=$model E2E_TIMEOUT=200 ORIV_E2E_OPKILL_RUN=reopen ORIV_E2E_OPKILL_CLASS=$class ORIV_E2E_OPKILL_COLUMN=$column \
    e2e_run OPKILL "did not finish the reopen run after the $run"
  grep -E '^(opened|message) ' "$OUT/status.txt"
  grep -q '^message ' "$OUT/status.txt" && fail "the reopen showed a message"
  # Text is compared as its hex: the differing lines are shown cut short.
  if ! grep '^row ' "$OUT/status.txt" | diff "$WORK/killed-$run.txt" - >"$WORK/diff-$run.txt"; then
    cut -c 1-160 "$WORK/diff-$run.txt"
    fail "the reopened model does not show $class as the killed file holds it"
  fi
  rows_of "$model" "$class" "$column" | cmp -s "$WORK/killed-$run.txt" - \
    || fail "the model file holds other $class rows after the reopen"
  [ "$(sqlite3 -readonly "$model" 'PRAGMA integrity_check')" = ok ] || fail "the reopened model fails SQLite's integrity check"
  grep -hF "Changes of $model left without a step" "$LOG_DIR"/*.log | grep -qF 'became the step "Recovered changes"' \
    || fail "the reopen did not recover the $run's rows as the step \"Recovered changes\""
}

kill_and_reopen grading BuildingPad Grading
kill_and_reopen sizing Pipeline Diameter
echo "PASS: operation_kill"
