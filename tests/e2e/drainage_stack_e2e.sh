#!/usr/bin/env bash
# The property stack of a drainage structure in the real terrovan: the
# sample model is made, terrovan starts from a temporary application folder
# with the test plug-in, and the plug-in clicks Harbour Avenue's on-grade
# grate in the 3-D view where the view draws it, finds the stack showing its
# name, types a new one (the model file holds it) and undoes it in one step;
# then it finds the grate's part, size and analysis on its road (design and
# intercepted flow, an efficiency below 1), the water spread drawn along the
# gutter, chooses the longer size (stored, one undo step, another
# interception) and undoes it (the first size's values again); a runoff
# coefficient of 0 typed in leaves the inlet analysed with only what passes
# the inlets upstream, no Analysis row and no result row on show empty; the
# first coefficient typed back brings the first analysis back; imperial
# units chosen while the inlet is shown show its design flow in ft³/s, and
# metric units in L/s again. Then it clears the selection, which clears the
# markup.
# The script checks the plug-in's notes, the model file after the run and
# that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display"). The
# work folder's name stays short: the parts worker's socket path must fit.
# Needs openbox.
#   drainage_stack_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin drain-e2e zz_drainagestack.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

e2e_sample_model DrainageModel
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM PipeConnector WHERE Name = 'Harbour Avenue Inlet 1'")" = 1 ] \
  || fail "the sample model has no Inlet 1"
E2E_SHOW="stack.png" e2e_run DRAINSTACK "did not finish the drainage stack flow"
grep -E '^(inlet|stack|renamed|analysis|markup|size) ' "$OUT/status.txt"
grep -q '^analysis .* efficiency 0\.[0-9]' "$OUT/status.txt" || fail "the stack showed no analysis"
grep -q '^size in the file: GI-900 ' "$OUT/status.txt" || fail "the other size was not stored"
grep -q '^markup cleared' "$OUT/status.txt" || fail "the markup stayed after the selection went"
grep -q '^analysis without runoff: design ' "$OUT/status.txt" \
  || fail "the inlet without runoff was not analysed"
grep -q '^analysis run again: ' "$OUT/status.txt" || fail "the analysis did not come back with its coefficient"
[ "$(sqlite3 -readonly "$MODEL" "SELECT PartSizeId FROM PipeConnector WHERE Name = 'Harbour Avenue Inlet 1'")" = GI-600 ] \
  || fail "the model file does not hold the first size after Undo"
grep -q '^renamed in the file: Gully North' "$OUT/status.txt" || fail "the new name was not stored"
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM PipeConnector WHERE Name = 'Harbour Avenue Inlet 1'")" = 1 ] \
  || fail "the model file does not hold the old name after Undo"
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM PipeConnector WHERE Name = 'Gully North'")" = 0 ] \
  || fail "the model file still holds the new name after Undo"
[ -s "$OUT/stack.png" ] || fail "no screenshot"
# A road without lanes in its cross section is named once in the log.
e2e_log_clean 'lists no lanes in its cross section'
echo "PASS: drainage_stack"
