#!/usr/bin/env bash
# The density slider in the real terrovan: a sample model is made, terrovan
# starts from a temporary application folder with the test plug-in, and the
# plug-in draws a row of trees of the shipped tree style, sees its trees
# drawn one by one along it, selects it and drags the edit tool's "Feature
# Density" slider, then undoes. The script checks the trees seen, the
# spacings the plug-in read from the file, the file after the run and that
# nothing was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   density_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin density-e2e zz_densityslider.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model DensityModel --features 12 --size 500
markups() { sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Markup"'; }
before=$(markups) || fail "cannot count the markups"

e2e_run DENSITY "did not finish the density flow"
grep -E '^(spacing|slider|clicks) ' "$OUT/status.txt"
spacing() { awk -v s="$1" '$1 == "spacing" && $2 == s { print $3 }' "$OUT/status.txt"; }
along=$(e2e_counted "trees along the row")
[ "${along:-0}" -ge 3 ] || fail "only ${along:-0} trees seen along the row"
released=$(awk '$1 == "slider" && $2 == "released" { print $3 }' "$OUT/status.txt")
[ "$(spacing drawn)" = "10" ] || fail "the drawn row held the spacing '$(spacing drawn)', not 10"
awk -v got="$(spacing slid)" -v r="$released" 'BEGIN { exit !(r != "" && got == 51 - r / 2) }' \
  || fail "the slider let go at '$released' stored '$(spacing slid)'"
[ "$(spacing undone)" = "10" ] || fail "after Undo the row held '$(spacing undone)'"
# The drawn row stays (its drawing was not undone), with the spacing undone.
[ "$(markups)" = "$((before + 1))" ] || fail "the model file holds $(markups) markups, $before before the row"
[ "$(sqlite3 -readonly "$MODEL" 'SELECT "Spacing" FROM "Markup" ORDER BY "ID" DESC LIMIT 1')" = "10.0" ] \
  || fail "the row's spacing in the file after the run is not 10"
# The tool starts on the class's built-in default style, which places no model.
e2e_log_clean 'Style "Default/3D Model" cannot be read'
echo "PASS: density_slider"
