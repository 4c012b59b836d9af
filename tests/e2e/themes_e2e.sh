#!/usr/bin/env bash
# The real terrovan colours the buildings by a theme, read off the screen as
# the user sees it: a 5-class theme on Height added through the Themes
# dock's dialog turns most building pixels to
# the colours of their classes (at least three classes shown); unchecking
# the theme gives them back. The model file keeps its features.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   themes_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin themes-e2e zz_themesflow.orivplugin.so "$@"

# ORIV_E2E_THEMES_FEATURES: a larger model for the benchmark in docs/benchmarks.md.
e2e_sample_model ThemesModel --features "${ORIV_E2E_THEMES_FEATURES:-1500}" --size 600
e2e_features_before

e2e_run THEMES "did not finish the themes flow"
cat "$OUT/status.txt"
e2e_features_kept
theme=$(grep -l '"propertyName": "Height"' "$(dirname "$MODEL")"/ThemesModel*.files/unversioned/Theming/Feature/*.json 2>/dev/null | head -n 1)
[ -n "$theme" ] || fail "no theme file on Height was written"
grep -q '"name": "Building heights"' "$theme" || fail "the theme file does not keep the dialog's name"
echo "PASS: themes_flow"
