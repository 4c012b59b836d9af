#!/usr/bin/env bash
# The real terrovan draws what the user selects and what changes, read off
# the screen as the user sees it: a new model made through the New Model
# dialog shows sky and ground in its first frame; in a sample model opened
# with the Open action a click on a building turns it to the selection
# colour in the next frame, Ctrl-click adds a second, Escape and a click on
# the ground clear; a new time of day changes the next frame without moving
# the camera; a road seen from a low angle shows no ground through it.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   selection_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin selection-e2e zz_selectiondraw.orivplugin.so "$@"

e2e_sample_model SelectModel --features 1500 --size 600

e2e_run SELECT "did not finish the selection flow"
cat "$OUT/status.txt"
echo "PASS: selection_draw"
