#!/usr/bin/env bash
# Placing a terrain overlay in the real terrovan: a sample model is made,
# terrovan starts from a temporary application folder with the test plug-in,
# and the plug-in adds an overlay with an image to the model, opens it, places
# the overlay through the edit menu's "Place by Reference Points" with one
# pair of points, checks its placement, its pixels at the new place and the
# Undo text, and undoes; then it drags the overlay's Opacity slider in the
# property stack and checks the pixels while it is held and the stored value
# when it is let go (see plugins/OverlayPlacePlugin.cpp). The script
# checks what the plug-in noted, the overlay's footprint in the model file
# after the run and that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   overlay_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin overlay-e2e zz_overlayplace.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model OverlayModel --features 40 --size 500

E2E_SHOW="overlay_before.png overlay_placed.png overlay_opacity.png" e2e_run OVERLAY "did not finish the overlay placing flow"
grep -E '^value ' "$OUT/status.txt"
grep -q '^value moved by ' "$OUT/status.txt" || fail "no move noted"
grep -q '^value drawn placed ' "$OUT/status.txt" || fail "the overlay was not seen at its new place"
grep -q '^value drawn undone ' "$OUT/status.txt" || fail "the overlay was not seen back in its place"
# Undone: the file holds the footprint the plug-in gave the overlay.
footprint=$(sqlite3 -readonly "$MODEL" 'SELECT hex("Geometry") FROM "TerrainOverlay"') \
  || fail "cannot read the overlay's footprint"
[ -n "$footprint" ] && grep -qx "footprint $footprint" "$OUT/status.txt" \
  || fail "after Undo the model file holds another footprint"
[ -s "$OUT/overlay_placed.png" ] || fail "no screenshot overlay_placed.png"
grep -q '^value opacity pixels changed by ' "$OUT/status.txt" || fail "the overlay's pixels did not follow the slider"
[ -s "$OUT/overlay_opacity.png" ] || fail "no screenshot overlay_opacity.png"
opacity=$(sqlite3 -readonly "$MODEL" 'SELECT round("OPACITY", 2) FROM "TerrainOverlay"') \
  || fail "cannot read the overlay's opacity"
awk -v o="$opacity" 'BEGIN { exit !(o != "" && o >= 0.355 && o <= 0.385) }' \
  || fail "the model file holds the opacity '$opacity', not about 0.37"
e2e_log_clean
echo "PASS: overlay_place"
