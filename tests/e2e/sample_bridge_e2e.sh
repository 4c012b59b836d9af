#!/usr/bin/env bash
# The shipped sample's bridge in the real terrovan: the test plug-in opens
# "Sample Village", clicks its deck (the bridge's panel shows real deck
# values), runs the girder-line analysis to its results, reads the first
# girder's ratios and messages (over 1: what governs), reads the first
# girder group's materials and sizes (by the catalogue's names), sees its
# girders light up with it and has a concrete strength of 0 refused, then
# types a deck concrete strength of 0, which refuses the next run by the
# field's name, and undoes it. The script checks the notes and the log.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   sample_bridge_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin sample-bridge-e2e zz_samplebridge.orivplugin.so "$@"
e2e_window_manager

MODEL="Sample Village"
E2E_TIMEOUT=260 e2e_run SAMPLEBRIDGE "did not finish the sample bridge flow"
grep -E '^(bridge|results|girder|messages|group|refused|deck|run refused|undo|abutment) ' "$OUT/status.txt"
grep -q '^bridge deck thickness [0-9.]* m, concrete strength [0-9.]* MPa$' "$OUT/status.txt" \
  || fail "the bridge's panel does not show its deck's thickness and strength with their units"
grep -q '^results 9 Girders analyzed / ' "$OUT/status.txt" || fail "the sample's 9 girders were not analysed"
grep -q '^group Concrete strength [0-9.]* MPa, Concrete strength at transfer [0-9.]* MPa, Tendon strength [0-9.]* MPa' \
  "$OUT/status.txt" || fail "the girder group's panel does not show its materials in MPa"
grep -q "^group sizes external 'I-Girder 1600', internal 'I-Girder 1600'" "$OUT/status.txt" \
  || fail "the girder group's sizes are not shown by their catalogue names"
grep -q '^group lights up [1-9][0-9]* of the 9 girders$' "$OUT/status.txt" \
  || fail "the selected girder group does not light up its girders"
grep -q "^refused 0, the row reads .*, shown '.*concrete strength" "$OUT/status.txt" \
  || fail "the refused strength was not shown with its reason"
grep -q "^run refused: .*deck's concrete strength is 0: enter it as Concrete strength" "$OUT/status.txt" \
  || fail "the run with a deck strength of 0 was not refused by the field's name"
grep -q "^abutment skew 15[0-9.]*, tag 'A2'" "$OUT/status.txt" \
  || fail "the abutment's skew was not laid out with its tag kept"
# The only errors logged are the refused run's.
e2e_log_clean "concrete strength is 0"
echo "PASS: sample_bridge"
