#!/usr/bin/env bash
# A junction meets its roads at their own heights, in the real terrovan: the
# test plug-in opens the shipped sample "Sample Village" from its tile,
# draws a design road across its roads over the uneven ground and, at one
# of the junctions made, checks the centre against the road's profile,
# picks at the crossing and at each arm's mouth (no step, the road past it
# shown) and the screenshot across the design road (only the junction's
# colour). The script checks the notes, the screenshot, the junction in the
# file and that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   junction_heights_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin junction-heights-e2e zz_junctionheights.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

MODEL="Sample Village"
e2e_run HEIGHTS "did not finish the junction heights flow"
grep -E '^(junction|pick|pixels|crossings) ' "$OUT/status.txt"
for note in 'junction [0-9]+ arms' 'pick centre' 'pick arm main' 'pick arm crossed' 'pixels junction'; do
  grep -Eq "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
[ -s "$OUT/junction.png" ] || fail "no screenshot junction.png"
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: junction_heights"
