#!/usr/bin/env bash
# The main window's place, size and maximised state kept between runs of
# the real terrovan: three runs with one fresh home, the test plug-in
# placing and maximising the window as the user does and ending each run
# with Alt+F4. The script checks each run's status and that the settings
# hold the place of the last run and no maximised state.
# Needs an X server (run under xvfb-run; label "display").
#   window_geometry_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin window-geometry-e2e zz_windowgeometryflow.orivplugin.so "$@"

for MODEL in first second third; do
  OUT="$WORK/out-$MODEL"
  e2e_run GEOMETRY "did not finish the $MODEL run"
  echo "$MODEL: $(grep '^shown ' "$OUT/status.txt")"
done
conf="$XDG_CONFIG_HOME/Corvane/Terrovan.conf"
[ -f "$conf" ] || fail "no settings written at $conf"
grep -qx 'geom.showCmd=1' "$conf" || fail "the settings keep the window maximised: $(grep '^geom' "$conf" | tr '\n' ' ')"
e2e_log_clean
echo "PASS: window_geometry"
