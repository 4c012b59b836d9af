#!/usr/bin/env bash
# A shipped sample's design roads edited from the first click, in the real
# terrovan: under a window manager the test plug-in opens "Sample Valley"
# from its tile and, before any road tool has run, clicks Harbour Avenue
# (its grips drawn, its stack rows editable) and right-clicks it (the road's
# own commands in the menu); draws a road of four PIs across the sample's
# streets with Design Roads, closes the model and opens the copy again from
# its tile, where no road tool has run: Harbour Avenue as before, the drawn
# road with its PI and curve grips, rows and commands, one of its junctions
# with its rows editable. The script checks the notes, the screenshots and
# a clean log.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   sample_road_grips_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin sample-road-grips-e2e zz_sampleroadgrips.orivplugin.so "$@"
e2e_window_manager

[ -f "$APP/SampleModels/Sample Valley.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Valley"
E2E_TIMEOUT=300 e2e_run SAMPLEGRIPS "did not finish the sample road grips flow"
grep -E '^(road|junction|grips|menu|stack|slope|terrain) ' "$OUT/status.txt"
grep -qE '^terrain grading: [0-9]+ grips, [0-9]+ labels' "$OUT/status.txt" \
  || fail "the street's grading zone shows no grading of the terrain"
[ -s "$OUT/terrain-grading.png" ] || fail "no screenshot terrain-grading.png"
for when in opened-sample reopened-sample reopened-drawn; do
  for note in "grips $when: " "stack $when: .*Link=editable" "menu $when: .*Add Structure"; do
    grep -qE "^$note" "$OUT/status.txt" || fail "no note '$note'"
  done
  [ -s "$OUT/$when.png" ] || fail "no screenshot $when.png"
done
grep -qE '^grips reopened-drawn: [0-9]+ shown, [1-9][0-9]* of PIs, [1-9][0-9]* of curves' "$OUT/status.txt" \
  || fail "the reopened road shows no PI or curve grips"
grep -qE '^stack reopened junction: .*Name=editable' "$OUT/status.txt" || fail "no editable junction stack"
# The draw-tool base's own configurator names a layout action the
# controller of a plain line lacks; the core says so once a tool starts.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: sample_road_grips"
