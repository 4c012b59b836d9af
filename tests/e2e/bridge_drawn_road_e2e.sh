#!/usr/bin/env bash
# A bridge on a road the user drew, in the real terrovan: the plug-in makes a
# metric model through the New Model dialog, imports a level terrain, draws
# a road of about 600 m with the component-road tool, lays a bridge out on it
# from its menu (the start clicked, the length typed), checks the ground
# graded to its abutments' seats, drags and types its
# end, types a deck thickness in its panel (undone, redone), and closes and
# reopens the model:
# see plugins/BridgeDrawnRoadFlowPlugin.cpp. The script checks the
# plug-in's notes, the model file's bridge, the screenshot and that nothing
# was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   bridge_drawn_road_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin bridge-drawn-road-e2e zz_bridgedrawnroad.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

mkdir -p "$WORK/models"
MODEL="$WORK/models/Drawn Bridge.sqlite"
E2E_TIMEOUT=360 e2e_run DRAWNBRIDGE "did not finish the drawn road bridge flow"
grep -E '^(road|bridge|parts|deck|moved|typed|thickness|panel|reopened|abutments) ' "$OUT/status.txt"
for note in "bridge [0-9]+ from [0-9.]+ to [0-9.]+ undo 'Undo: New bridge'" 'parts Deck [0-9]+, GirderGroup [0-9]+, Girder [0-9]+, Pier [0-9]+, Abutment [0-9]+' \
  'moved bridge from ' 'typed bridge from ' "thickness typed 0.35 undo 'Undo: Edit bridge'" 'thickness undone ' \
  'thickness redone 0.35 ' 'reopened rows as edited yes' 'abutments laid seats graded ' 'abutments reopened seats graded '; do
  grep -qE "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
[ "$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Bridge"')" = 1 ] || fail "the model file does not hold the bridge"
[ -s "$OUT/bridge.png" ] || fail "no screenshot bridge.png"
e2e_log_clean 'The draw configurator offers no layout action this controller has|\[Warning\] Style "\{'
echo "PASS: bridge_drawn_road"
