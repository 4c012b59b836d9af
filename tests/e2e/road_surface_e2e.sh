#!/usr/bin/env bash
# A design road's surface follows its profile in the real terrovan: the
# test plug-in opens the shipped sample "Sample Village" from its tile,
# draws a design road with the palette's road tool, drags its middle PVI
# 10 m up in the Profile View and picks the road and the ground beside it
# in the 3-D view before and after; the road selected again, the profile's
# existing ground there is where it was. The script checks the notes, the
# screenshots, the road's terrain operations in the file and that nothing
# was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   road_surface_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin road-surface-e2e zz_roadsurface.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

MODEL="Sample Village"
e2e_run SURFACE "did not finish the road surface flow"
grep -E '^(road|pvi|pick|ground) ' "$OUT/status.txt"
for note in 'road ' 'pvi stored' 'pick before' 'pick after' 'ground line at'; do
  grep -q "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
for shot in before after profile; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
FILE=$(sed -n 's/^opened //p' "$OUT/status.txt")
road=$(awk '$1 == "road" && $2 ~ /^[0-9]+$/ { print $2 }' "$OUT/status.txt")
if [ -n "$FILE" ] && [ -n "$road" ]; then
  sides=$(sqlite3 -readonly "$FILE" "SELECT count(DISTINCT owner_part) FROM kvon_terrain_operation
    WHERE kind = 1 AND owner_feature = $road") || fail "cannot read the road's gradings"
  [ "$sides" = "2" ] || fail "the file keeps $sides graded sides of the road"
fi
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: road_surface"
