#!/usr/bin/env bash
# The real terrovan draws a model in its 3-D view: a sample model is made,
# terrovan starts from a temporary application folder (a copy of the program
# beside links to the build's libraries and data, plus the test plug-in),
# the plug-in opens the model, switches the dynamic sky on, saves the view's
# screenshot and the live frame with the pixel counts of the class colours,
# then a level view's screenshot and live frame with the colours of the sky
# above the horizon, and ends the program.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   view_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
E2E_SHOW="counts.txt sky.txt"
e2e_display_begin view-e2e zz_viewshot.orivplugin.so "$@"

e2e_sample_model ViewModel --features 3000 --size 1000

e2e_run VIEW "did not save the view"
[ -s "$OUT/view.png" ] || fail "no screenshot"

count() { awk -v w="$1" -v c="$2" '$1 == w && $2 == c { print $3 }' "$OUT/counts.txt"; }
for which in view live; do
  total=$(count "$which" total)
  ground=$(( $(count "$which" ground) + $(count "$which" terrain) ))
  features=$(( $(count "$which" building) + $(count "$which" road) + $(count "$which" pipe) + $(count "$which" structure) ))
  [ "$total" -gt 0 ] || fail "$which: empty picture"
  # The ground fills much of an overview; the features show on it.
  # The camera is fitted to the whole model, so it fills the middle of the
  # picture and its features cover most of its ground.
  [ $((ground * 100 / total)) -ge 2 ] || fail "$which: ground on $ground of $total pixels"
  [ $(((ground + features) * 100 / total)) -ge 10 ] || fail "$which: the model on $((ground + features)) of $total pixels"
  [ $((features * 1000 / total)) -ge 5 ] || fail "$which: features on $features of $total pixels"
  [ "$(count "$which" building)" -gt 0 ] || fail "$which: no building drawn"
  echo "$which: ground $ground, features $features of $total pixels"
done
# The sky above the horizon, in the screenshot and in the live frame: blue
# the strongest channel, brighter down towards the horizon and on the sun's
# side (the spectral sky model's clear sky).
[ -s "$OUT/sky.txt" ] || fail "no sky measured"
while read -r which r g b top low left right; do
  [ "$b" -gt "$r" ] && [ "$b" -gt "$g" ] || fail "$which: the sky is not blue (rgb $r $g $b)"
  [ "$b" -ge 60 ] || fail "$which: no sky behind the scene (rgb $r $g $b)"
  [ "$low" -gt "$top" ] || fail "$which: the sky is not brighter towards the horizon ($top at the top, $low above it)"
  [ "$right" -gt "$left" ] || fail "$which: the sun's side is not the brighter ($left left, $right right)"
  echo "$which sky: rgb $r $g $b, top $top, horizon $low, away from the sun $left, towards it $right"
done < "$OUT/sky.txt"
echo "PASS: view_shot"
