#!/usr/bin/env bash
# Editing design geometry in the real terrovan: the shipped Sample Village
# is opened from its tile (terrovan starts from a temporary application
# folder with the test plug-in and a fresh home), the plug-in looks down
# with the view's cube and the wheel, draws a three-PI line with the
# palette's design line tool, starts the edit tool on it and drags the
# middle PI's grip with mouse events; the line's row moves, Undo reads
# "Undo: Edit horizontal geometry", and one Undo gives the row back. The
# script checks the notes, the user's copy of the sample after the run (the
# line kept as drawn) and that nothing was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   design_edit_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin design-edit-e2e zz_designedit.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Village"

e2e_run DESIGNEDIT "did not finish the design editing flow"
grep -E '^(row|PI) ' "$OUT/status.txt"
MODEL=$(sed -n 's/^opened //p' "$OUT/status.txt")
case "$MODEL" in
  "$HOME"/*) ;;
  *) fail "the sample was opened at '$MODEL', not in the user's folders" ;;
esac
for step in drawn edited undone; do
  grep -q "^row $step " "$OUT/status.txt" || fail "no row noted $step"
done
[ -s "$OUT/edited.png" ] || fail "no screenshot edited.png"
railways=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Railway"') || fail "the model file has no railway table"
[ "$railways" -ge 1 ] || fail "the drawn line is not in the file"
# The draw-tool base's own configurator names a layout action the
# controller of a plain line lacks; the core says so once a tool starts.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: design_edit"
