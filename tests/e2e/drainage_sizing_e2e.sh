#!/usr/bin/env bash
# A road's drainage network sized through the road's menu in the real
# terrovan: the sample model is made, the test plug-in adds a network to the
# component street "Harbour Avenue" through its menu and chooses Drainage >
# Size Drainage Network; pipes change size, none smaller than the one above
# it, one undo step; one Undo gives every size and invert back; Drainage >
# Drainage Quantities shows 7 tabs and exports the current one as CSV.
# The script checks the plug-in's notes and the two reports: their header
# lines exactly, CR LF line ends, one sizing row per pipe.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
# Needs openbox.
#   drainage_sizing_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin drainsize-e2e zz_drainagesizing.orivplugin.so "$@"
e2e_window_manager

e2e_sample_model SizingModel
e2e_run DRAINSIZE "did not finish the drainage sizing flow"
grep -E '^(pipes|sized|reports|undone|menu|quantities) ' "$OUT/status.txt"
pipes=$(grep '^pipes ' "$OUT/status.txt" | awk '{print $2}')
[ -n "$pipes" ] && [ "$pipes" -gt 0 ] || fail "no pipes noted"
folder=$(grep '^reports ' "$OUT/status.txt" | sed 's/^reports //')
sizing="$folder/PipeSizingReport.csv"
grades="$folder/PipeGradeLineReport.csv"
[ -s "$sizing" ] || fail "no sizing report in $folder"
[ -s "$grades" ] || fail "no grade-line report in $folder"
sizing_header='Pipe ID,Str. ID - From,Str. ID - To,Manning,Length (m),C*A (m2),Default C,ToC (min),Travel Time (min),I (mm/hr),Q (cms),Pipe Dia. (m),Velocity (m/s),Up Invert (m),Down Invert (m),Slope'
[ "$(head -n 1 "$sizing")" = "$sizing_header"$'\r' ] || fail "the sizing report's header: $(head -n 1 "$sizing" | od -c | head -3)"
[ "$(head -n 1 "$grades" | tr -cd ',' | wc -c)" = 31 ] || fail "the grade-line report's header has not 32 cells"
head -n 1 "$grades" | grep -q $'^Strcture ID,.*\r$' || fail "the grade-line report's header"
[ "$(grep -c $'\r$' "$sizing")" = "$(wc -l < "$sizing")" ] || fail "a sizing line without CR LF"
[ "$(( $(wc -l < "$sizing") - 1 ))" = "$pipes" ] || fail "the sizing report has not one row per pipe"
[ "$(wc -l < "$grades")" -ge 2 ] || fail "the grade-line report has no row"
grep -q '^undone ' "$OUT/status.txt" || fail "Undo did not give the sizes back"
[ -s "$OUT/sized.png" ] || fail "no screenshot"
grep -q '^quantities tabs 7 Drainage Pipes,' "$OUT/status.txt" || fail "the quantities window has not 7 tabs, Drainage Pipes first"
head -c 7 "$OUT/quantities.csv" | grep -q '^"Name";' || fail "the quantities CSV does not start with \"Name\";"
# Every sized inlet and manhole finds its size in the shipped families; the
# take-off warns of the outfall pipes, whose far ends have no structure.
e2e_log_clean 'No inlet or manhole at an end of pipeline'
echo "PASS: drainage_sizing"
