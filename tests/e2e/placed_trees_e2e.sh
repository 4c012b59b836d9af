#!/usr/bin/env bash
# The real terrovan draws trees placed by a 3-D model style: a sample model
# with 1,000 trees of the shipped tree style, opened with the Open action and
# seen from the grove's south side, shows the trees as the style's model
# (their crowns read off the screen) and hundreds of them apart in the
# id image; a click on one selects that tree alone and shows it selected.
# The log has no warning: the shipped model is found and read.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   placed_trees_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin placed-trees-e2e zz_placedtrees.orivplugin.so "$@"

e2e_sample_model TreesModel --features 200 --size 600 --trees 1000

e2e_run TREES "did not finish the placed-trees flow"
cat "$OUT/status.txt"
drawn=$(e2e_counted "trees drawn")
[ "${drawn:-0}" -ge 300 ] || fail "only ${drawn:-0} trees drawn apart"
# The tree's mesh is kept beside the model for the next session.
kept=$(find "$WORK/models" -path "*Broadleaf Tree.style/Model.sff" | head -n 1)
[ -n "$kept" ] || fail "the tree's mesh is not kept beside the model"
e2e_log_clean
echo "PASS: placed_trees"
