#!/usr/bin/env bash
# The real terrovan with the navigation bar shown and its Look At item in
# the user settings: Look At starts the look-at tool, a click on a point of
# the scene turns the camera to that point, looking from where it stood.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   look_at_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin lookat-e2e zz_lookatflow.orivplugin.so "$@"

e2e_sample_model LookAtModel --features 1000 --size 600

conf="$XDG_CONFIG_HOME/Corvane/Terrovan.conf"
mkdir -p "$(dirname "$conf")"
printf '[Gyrant]\nNavigationBar\\disable=false\nNavigationBar\\visible=true\nNavigationBar\\excludedItems=Zoom\n' >"$conf"

e2e_run LOOKAT "did not finish the look at flow"
cat "$OUT/status.txt"
grep -q 'Unable to startup Gyrant' "$LOG_DIR"/*.log && fail "the navigation did not start"
echo "PASS: look_at_flow"
