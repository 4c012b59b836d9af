#!/usr/bin/env bash
# The window's and the docks' layout and the home tile's picture kept from
# one start of the real terrovan to the next, though the first run ends as
# in a crash: under a window manager the test plug-in places and maximises
# the window, opens "Sample Village" from its tile, docks the Data Table at
# the top, closes the model and kills the program (SIGKILL). The second run
# with the same home must come up maximised over the same place, the copy's
# home tile must show the picture the closing model left, and the Data
# Table must open at the top again.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   layout_kept_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin layout-kept-e2e zz_layoutkeptflow.orivplugin.so "$@"
e2e_window_manager

[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Village"

OUT="$WORK/out-first"
mkdir -p "$OUT"
env "ORIV_E2E_LAYOUT_MODEL=$MODEL" "ORIV_E2E_LAYOUT_OUT=$OUT" ORIV_E2E_LAYOUT_RUN=first QT_QPA_PLATFORM=xcb \
  timeout -k 5 240 "$APP/$(basename "$TERROVAN")" -NO_DIALOGS; status=$?
grep -q '^ok ' "$OUT/status.txt" 2>/dev/null || fail "the plug-in did not finish the first run"
[ $status -eq 137 ] || fail "the first run was not killed (status $status)"
grep -E '^(window|dock) ' "$OUT/status.txt"
grep -qx 'window shown normal .*' "$OUT/status.txt" || fail "a fresh home came up maximised: the check would prove nothing"
grep -qx 'dock opened bottom docked' "$OUT/status.txt" || fail "the Data Table did not open at the bottom"

OUT="$WORK/out-second"
E2E_TIMEOUT=240 ORIV_E2E_LAYOUT_RUN=second e2e_run LAYOUT "did not finish the second run"
grep -E '^(window|dock|tile) ' "$OUT/status.txt"
grep -qx 'window shown maximised 60,40 1280x780' "$OUT/status.txt" \
  || fail "the window did not come back maximised over 60,40 1280x780: $(grep '^window shown' "$OUT/status.txt")"
grep -qE '^tile Thumbnail\.png exists [1-9][0-9]*x[1-9][0-9]* ([2-9]|[1-9][0-9]+)$' "$OUT/status.txt" \
  || fail "the copy's home tile shows no picture of the model: $(grep '^tile ' "$OUT/status.txt" | tr '\n' ' ')"
case "$(sed -n 's/^tile path //p' "$OUT/status.txt")" in
  "$HOME"/*) ;;
  *) fail "the tile's picture is not the copy's in the user's folders" ;;
esac
grep -qx 'dock reopened top docked' "$OUT/status.txt" \
  || fail "the Data Table did not come back at the top: $(grep '^dock reopened' "$OUT/status.txt")"
e2e_log_clean
echo "PASS: layout_kept"
