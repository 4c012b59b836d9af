#!/usr/bin/env bash
# The real terrovan started where PROJ finds no database: the coordinate
# systems cannot be set up, so start-up fails. With dialogs the user is told
# in a critical box (the test plug-in notes it and closes it), the program
# ends with status 1 and the log holds the message; without dialogs only
# the log and the status say it.
#   startup_failure_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin startup-failure-e2e zz_startupfailure.orivplugin.so "$@"
mkdir -p "$OUT" "$WORK/noproj"
MESSAGE="The application cannot initialize the coordinate system library. Uninstall and reinstall Corvane Terrovan, and then try again."

start() {
  env PROJ_DATA="$WORK/noproj" PROJ_LIB="$WORK/noproj" ORIV_E2E_STARTUP_OUT="$OUT" QT_QPA_PLATFORM=xcb \
    timeout -k 5 120 "$APP/$(basename "$TERROVAN")" "$@"
}

start; status=$?
[ $status -eq 1 ] || fail "terrovan ended with status $status, expected 1"
grep -qx 'registered' "$OUT/status.txt" 2>/dev/null || fail "the plug-in was not called before the check"
grep -qx 'box critical' "$OUT/status.txt" || fail "no critical box was shown"
grep -qx "title Corvane Terrovan" "$OUT/status.txt" || fail "the box is not titled with the program's name"
grep -qxF "text $MESSAGE" "$OUT/status.txt" || fail "the box does not say why start-up failed"
[ "$(grep -c '^box ' "$OUT/status.txt")" = 1 ] || fail "more than one box was shown"
grep -h '\[Fatal\]' "$LOG_DIR"/*.log | grep -qF "$MESSAGE" || fail "the log does not hold the message"

# Without dialogs nobody is there to close a box: the log and the status say it.
rm -f "$OUT/status.txt" "$LOG_DIR"/*.log
start -NO_DIALOGS; status=$?
[ $status -eq 1 ] || fail "terrovan -NO_DIALOGS ended with status $status, expected 1"
! grep -q '^box ' "$OUT/status.txt" || fail "a box was shown without dialogs"
grep -h '\[Fatal\]' "$LOG_DIR"/*.log | grep -qF "$MESSAGE" || fail "the log does not hold the message without dialogs"
echo "PASS: startup_failure"
