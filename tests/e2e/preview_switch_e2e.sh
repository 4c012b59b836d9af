#!/usr/bin/env bash
# The home screen's preview switch in the real terrovan: the user's settings
# hold "Land Areas & Grading Behaviors" on; the sample model is opened, the
# home button shows the home screen with the model still open, and the
# plug-in clicks the preview's switch off. The model closes (it was read with
# the preview on) and the choice is stored off. See
# plugins/PreviewSwitchFlowPlugin.cpp.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   preview_switch_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin preview-switch-e2e zz_previewswitch.orivplugin.so "$@"
e2e_window_manager

e2e_sample_model PreviewModel
conf="$XDG_CONFIG_HOME/Corvane/Terrovan.conf"
mkdir -p "$(dirname "$conf")"
printf '[General]\nPreviewFeature_LandAreas=true\n' >"$conf"

e2e_run PREVIEW "did not finish the preview switch flow"
grep -E '^(switch|closed)' "$OUT/status.txt"
grep -qx 'switch on, model open' "$OUT/status.txt" || fail "the home screen did not show the switch on over the open model"
grep -qx 'closed, switch off, home shown' "$OUT/status.txt" || fail "switching the preview off did not close the model"
grep -qx 'PreviewFeature_LandAreas=false' "$conf" || fail "the choice was not stored off: $(cat "$conf")"
e2e_log_clean
echo "PASS: preview_switch"
