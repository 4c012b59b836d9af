#!/usr/bin/env bash
# The real terrovan with the navigation bar enabled in the user settings
# ("Gyrant/NavigationBar/disable" false, the bar shown, Look At hidden):
# the bar stands below the cube with Look At hidden, Pan starts and ends the
# pan tool, the wheel item opens and closes the full navigation wheel, the
# close item takes the bar off the screen; at the end the program keeps the
# bar's settings (hidden now, Look At still excluded).
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   navigation_bar_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin navbar-e2e zz_navbarflow.orivplugin.so "$@"

e2e_sample_model NavigationBarModel --features 1000 --size 600

conf="$XDG_CONFIG_HOME/Corvane/Terrovan.conf"
mkdir -p "$(dirname "$conf")"
printf '[Gyrant]\nNavigationBar\\disable=false\nNavigationBar\\visible=true\nNavigationBar\\excludedItems=LookAt\n' >"$conf"

e2e_run NAVBAR "did not finish the navigation bar flow"
cat "$OUT/status.txt"
grep -q 'Unable to startup Gyrant' "$LOG_DIR"/*.log && fail "the navigation did not start"
grep -q '^NavigationBar\\visible=false$' "$conf" || fail "the closed bar was not kept hidden: $(grep NavigationBar "$conf")"
grep -q '^NavigationBar\\excludedItems=LookAt$' "$conf" || fail "the hidden Look At item was not kept"
grep -q '^NavigationBar\\location=0$' "$conf" || fail "the bar's location was not kept"
grep -q '^NavigationBar\\disable=false$' "$conf" || fail "the program changed the disable key"
echo "PASS: navigation_bar_flow"
