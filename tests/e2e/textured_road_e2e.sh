#!/usr/bin/env bash
# A design road drawn in a new model shows the shipped asphalt texture in
# the real terrovan: the plug-in makes the model with New Model, draws the
# road with Design Roads and reads the lanes' pixels (they vary with the
# texture's pattern). A second run from an application folder whose asphalt
# texture was taken away draws the road in one flat colour, and the log
# says once that the texture is missing.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   textured_road_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin textured-road-e2e zz_texroad.orivplugin.so "$@"
e2e_window_manager
TEXTURE=LocalLibrary/SharedAssets/Textures/Asphalt.png
[ -s "$APP/$TEXTURE" ] || fail "the application folder ships no asphalt texture"

mkdir -p "$WORK/models"
MODEL="$WORK/models/TexturedRoad.sqlite"
ORIV_E2E_TEXROAD_EXPECT=textured e2e_run TEXROAD "did not finish the textured road flow"
grep -E '^(road|pixels) ' "$OUT/status.txt"
[ -s "$OUT/road.png" ] || fail "no screenshot road.png"
e2e_log_clean 'The draw configurator offers no layout action this controller has|LabeledSpinBoxStack\.qss'
mv "$OUT" "$WORK/out-textured"

# The same application folder without the texture: a copy of its library
# (the library reads no styles through links) that lacks it.
rm "$APP/LocalLibrary" && cp -r "$(dirname "$(readlink -f "$TERROVAN")")/LocalLibrary" "$APP/LocalLibrary" \
  || fail "cannot copy the library"
rm "$APP/$TEXTURE" || fail "cannot take the texture away"
rm -rf "$LOG_DIR"
MODEL="$WORK/models/FlatRoad.sqlite"
ORIV_E2E_TEXROAD_EXPECT=flat e2e_run TEXROAD "did not finish the flat road flow"
grep -E '^(road|pixels) ' "$OUT/status.txt"
missing=$(cat "$LOG_DIR"/*.log | grep -E '\[Warning\]' | grep -c 'Asphalt\.png')
[ "$missing" = "1" ] || fail "the missing texture was logged $missing times, not once"
echo "PASS: textured_road"
