#!/usr/bin/env bash
# A kill during a bridge analysis in the real terrovan: the test plug-in of
# the analysis cards opens "Sample Village", clicks its deck, starts the
# girder-line analysis and ends the program by SIGKILL at the job's first
# report that the analysis runs. Opened again, the model file is whole, the
# card says the last analysis did not finish and offers a new one, whose run
# ends with its results; the killed run's folder is set aside, never read.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   analysis_kill_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin analysis-kill-e2e zz_cards.orivplugin.so "$@"
e2e_window_manager

MODEL="Sample Village"
mkdir -p "$OUT"
ORIV_E2E_CARDS_PHASE=kill ORIV_E2E_CARDS_MODEL="$MODEL" ORIV_E2E_CARDS_OUT="$OUT" QT_QPA_PLATFORM=xcb \
  timeout -k 5 "${E2E_TIMEOUT:-170}" "$APP/$(basename "$TERROVAN")" -NO_DIALOGS
status=$?
[ $status -eq 137 ] || fail "terrovan ended with status $status, not killed"
KILLED=$(sed -n 's/^killed running \([0-9a-fA-F-]*\) .*/\1/p' "$OUT/status.txt")
[ -n "$KILLED" ] || fail "the program was not killed while the analysis ran"
grep '^killed ' "$OUT/status.txt"
FILE=$(sed -n 's/^opened //p' "$OUT/status.txt")
[ -n "$FILE" ] || fail "no model file noted"
RUNS="${FILE%.sqlite}.files/Resources/LineGirderAnalysis"
# The analysis program ends with the program that started it.
sleep 2
LEFT=$(pgrep -f -- "$KILLED")
if [ -n "$LEFT" ]; then
  kill -KILL $LEFT
  fail "the analysis program (process $LEFT) outlived the killed program"
fi

mv "$OUT/status.txt" "$OUT/kill-status.txt"
ORIV_E2E_CARDS_PHASE=after-kill e2e_run CARDS "did not open the killed run's card and run it again"
grep '^unfinished ' "$OUT/status.txt" || fail "the card did not say that the last analysis did not finish"
grep -q "^unfinished .* button 'Start Analysis'" "$OUT/status.txt" || fail "the card did not offer to run the analysis again"
grep -q '^results ' "$OUT/status.txt" || fail "the new run gave no results"
[ "$(sqlite3 -readonly "$FILE" 'PRAGMA integrity_check')" = ok ] || fail "the model file is damaged"
# The killed run is set aside: its folder never read as a run's results.
ASIDE=$(find "$RUNS" -maxdepth 2 -type d -name "$KILLED.unfinished" | head -n 1)
[ -n "$ASIDE" ] || fail "the killed run's folder was not set aside"
[ -z "$(find "$RUNS" -maxdepth 2 -type d -name "$KILLED")" ] || fail "the killed run's folder still stands as a run"
echo "set aside $ASIDE: $(find "$ASIDE" -type f | wc -l) files"
e2e_log_clean 'did not finish'
echo "PASS: analysis_kill"
