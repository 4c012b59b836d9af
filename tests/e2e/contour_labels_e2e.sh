#!/usr/bin/env bash
# The real terrovan draws the elevation labels of the contour lines in the
# text style of its view's text renderer: a sample model opened with the Open
# action and seen from above, its contours and labels switched on through the
# design view's settings, shows green labels; the label colour changed to
# magenta, the screen shows magenta labels and the green ones are gone. The
# log has no warning: the shipped style file was read.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   contour_labels_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin contour-labels-e2e zz_contourlabels.orivplugin.so "$@"

e2e_sample_model ContoursModel --features 40 --size 600

e2e_run CONTOURS "did not finish the contour-labels flow"
cat "$OUT/status.txt"
green=$(e2e_counted "green")
magenta=$(e2e_counted "magenta")
[ "${green:-0}" -ge 30 ] || fail "only ${green:-0} green label pixels"
[ "${magenta:-0}" -ge 30 ] || fail "only ${magenta:-0} magenta label pixels"
e2e_log_clean
echo "PASS: contour_labels"
