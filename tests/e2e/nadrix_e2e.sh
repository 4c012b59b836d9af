#!/usr/bin/env bash
# The real terrovan shows the navigation cube in the top-right corner of its
# 3-D view, read off the screen: hidden, it leaves the picture; a click on
# its top face turns the camera to look straight down; "Set Current View as
# Home" from its menu, an orbit by a drag on it, then Home bring that
# camera back; closed and opened again, "Navigate Home" returns there; at
# the end the program keeps the cube's twelve settings.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   nadrix_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin nadrix-e2e zz_nadrixflow.orivplugin.so "$@"

e2e_sample_model NadrixModel --features 1000 --size 600

e2e_run NADRIX "did not finish the cube flow"
cat "$OUT/status.txt"
grep -q 'Unable to startup Gyrant' "$LOG_DIR"/*.log && fail "the navigation did not start"
# The user settings (native format) hold the group "Gyrant" with the cube's keys.
kept=$(grep -rh -E '^Nadrix\\[A-Za-z]+=' "$XDG_CONFIG_HOME" 2>/dev/null | sort -u | wc -l)
[ "$kept" -eq 12 ] || fail "the cube's settings were not kept at shut-down ($kept of 12 keys)"
echo "cube settings kept: $kept keys"
echo "PASS: nadrix_flow"
