#!/usr/bin/env bash
# Roads that cross too shallowly for a junction stay whole, in the real
# terrovan under a window manager: the test plug-in makes a new model through
# the New Model dialog, draws a component road and one across it at 18
# degrees.
# The script checks the notes (both roads drawn over the crossing, the
# reason in the warning tip), the model file after the run (one road left by
# the undo, no junction) and that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   sharp_crossing_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin sharp-crossing-e2e zz_sharp.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

mkdir -p "$WORK/models"
MODEL="$WORK/models/SharpModel.sqlite"
e2e_run SHARP "did not finish the sharp crossing flow"
grep -E '^(drawn|warning|undone) ' "$OUT/status.txt"
for step in "drawn first road ([0-9]+) of \\1 second road ([0-9]+) of \\2 junctions 0" \
            "warning '.*The arms meet at too sharp an angle\\." "undone roads 1 junctions 0"; do
  grep -Eq "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
[ -s "$OUT/sharp.png" ] || fail "no screenshot sharp.png"
roads=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Road"') || fail "the model file has no road table"
[ "$roads" = "1" ] || fail "the file holds $roads roads after the undo"
junctions=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM sqlite_master WHERE name = 'Intersection'")
[ "$junctions" = "0" ] || junctions=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Intersection"')
[ "$junctions" = "0" ] || fail "the file holds $junctions junctions"
# The draw-tool base's configurator names a layout action a plain road's
# controller lacks; the assembly's sidewalk style names a material group the
# library does not hold (as in roads_e2e.sh).
e2e_log_clean 'The draw configurator offers no layout action this controller has|\[Warning\] Style "\{'
echo "PASS: sharp crossing"
