#!/usr/bin/env bash
# A road's drainage network sized through the road's menu in the real
# terrovan: the test plug-in opens the shipped "Sample Village" from its
# tile, whose "Canal Road" carries a chain of four 0.3 m pipes too small for
# it, measures the outfall pipe's drawn width (the ground left out), then
# chooses Drainage > Size Drainage Network on the street: pipes grow, none
# smaller than the one above it, the outfall pipe is drawn at least a third
# wider, one undo step; one Undo gives every size, invert and the width
# back; Drainage > Drainage Quantities shows 7 tabs and exports the current
# one as CSV. The script checks the plug-in's notes and the two reports:
# their header lines exactly, CR LF line ends, four rows each.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
# Needs openbox.
#   drainage_sizing_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin drainsize-e2e zz_drainagesizing.orivplugin.so "$@"
e2e_window_manager

[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Village"
e2e_run DRAINSIZE "did not finish the drainage sizing flow"
grep -E '^(pipes|width|sized|reports|undone|menu|quantities) ' "$OUT/status.txt"
pipes=$(grep '^pipes ' "$OUT/status.txt" | awk '{print $2}')
[ "$pipes" = 4 ] || fail "the sample's chain has not 4 pipes: ${pipes:-none}"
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
[ "$(grep -c $'\r$' "$grades")" = "$(wc -l < "$grades")" ] || fail "a grade-line line without CR LF"
[ "$(( $(wc -l < "$grades") - 1 ))" = 4 ] || fail "the grade-line report has not 4 rows"
# The sizing report's inverts are the model's elevations: each pipe's Down
# Invert is the End Invert the grade-line report read from the written pipe
# ending in the same structure.
matched=$(awk -F, 'NR == FNR { if (FNR > 1) down[$3] = $15; next }
    FNR > 1 && ($1 in down) { d = down[$1] - $4; if (d < 0) d = -d; if (d < 0.001) n++ }
    END { print n + 0 }' "$sizing" "$grades")
[ "$matched" = 4 ] || fail "the sizing report's Down Invert matches the written pipes' inverts in $matched of 4 rows: $(cut -d, -f3,14,15 "$sizing" | tr '\r\n' '  ')"
grep -q '^undone ' "$OUT/status.txt" || fail "Undo did not give the sizes back"
grep -q '^width sized ' "$OUT/status.txt" || fail "the sized outfall pipe's width was not measured"
grep -q '^width undone ' "$OUT/status.txt" || fail "the outfall pipe's width after Undo was not measured"
[ -s "$OUT/sized.png" ] || fail "no screenshot"
grep -q '^quantities tabs 7 Drainage Pipes,' "$OUT/status.txt" || fail "the quantities window has not 7 tabs, Drainage Pipes first"
head -c 7 "$OUT/quantities.csv" | grep -q '^"Name";' || fail "the quantities CSV does not start with \"Name\";"
# Every sized inlet and manhole finds its size in the shipped families; the
# take-off warns of the outfall pipes, whose far ends have no structure.
e2e_log_clean 'No inlet or manhole at an end of pipeline'
echo "PASS: drainage_sizing"
