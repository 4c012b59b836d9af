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

TERROVAN=$1
PLUGIN=$2
CREATE=$3

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_begin view-e2e

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/out/status.txt" ] && cat "$WORK/out/status.txt" >&2
  [ -f "$WORK/out/counts.txt" ] && cat "$WORK/out/counts.txt" >&2
  [ -f "$WORK/out/sky.txt" ] && cat "$WORK/out/sky.txt" >&2
  for f in "$LOG_DIR"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; tail -n 60 "$f" >&2; }; done
  exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no X server: run under xvfb-run"

e2e_app_folder "$PLUGIN" zz_viewshot.orivplugin.so

"$CREATE" "$WORK/models" ViewModel --features 3000 --size 1000 || fail "no sample model"
MODEL=$(ls "$WORK"/models/ViewModel*.sqlite 2>/dev/null | head -n 1)
[ -n "$MODEL" ] || fail "the sample model file is missing"

mkdir -p "$WORK/out"
export ORIV_E2E_VIEW_MODEL="$MODEL" ORIV_E2E_VIEW_OUT="$WORK/out"
export QT_QPA_PLATFORM=xcb
timeout -k 5 170 "$APP/$(basename "$TERROVAN")" -NO_DIALOGS; status=$?
[ $status -eq 0 ] || fail "terrovan ended with status $status"
grep -q '^ok ' "$WORK/out/status.txt" 2>/dev/null || fail "the plug-in did not save the view"
[ -s "$WORK/out/view.png" ] || fail "no screenshot"

count() { awk -v w="$1" -v c="$2" '$1 == w && $2 == c { print $3 }' "$WORK/out/counts.txt"; }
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
[ -s "$WORK/out/sky.txt" ] || fail "no sky measured"
while read -r which r g b top low left right; do
  [ "$b" -gt "$r" ] && [ "$b" -gt "$g" ] || fail "$which: the sky is not blue (rgb $r $g $b)"
  [ "$b" -ge 60 ] || fail "$which: no sky behind the scene (rgb $r $g $b)"
  [ "$low" -gt "$top" ] || fail "$which: the sky is not brighter towards the horizon ($top at the top, $low above it)"
  [ "$right" -gt "$left" ] || fail "$which: the sun's side is not the brighter ($left left, $right right)"
  echo "$which sky: rgb $r $g $b, top $top, horizon $low, away from the sun $left, towards it $right"
done < "$WORK/out/sky.txt"
echo "PASS: view_shot"
