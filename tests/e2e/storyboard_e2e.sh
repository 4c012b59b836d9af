#!/usr/bin/env bash
# Model Properties and storyboards in the real terrovan: terrovan starts
# from a temporary application folder with the test plug-in, which opens the
# shipped sample from its home-screen tile, changes the description and the
# user coordinate system in Model Properties (one undo step "Edit model properties", no regeneration),
# makes a storyboard in the dock (every toolbar button drawn with its image)
# with a camera path of three keyframes and an orbit, and plays it: the view's camera at 1 s is the path's point and the
# screenshots along the play differ. A second start opens the model again
# and plays the storyboard once more, then steps its duration by a second with
# a scroll-wheel notch over the dock's duration field.
# With ORIV_E2E_STORY_BENCH set (and ORIV_E2E_STORY_FEATURES) only the first
# run is made and the median frame while the camera path plays is printed
# with the load average (scripts/storyboard-benchmark).
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   storyboard_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin storyboard-e2e zz_storyboardflow.orivplugin.so "$@"

FEATURES=${ORIV_E2E_STORY_FEATURES:-40}
# A large model spreads as the view benchmark's does.
SIZE=600; [ "$FEATURES" -gt 1000 ] && SIZE=3000
# The shipped sample, as a user starts; the benchmark's model is made.
if [ -n "${ORIV_E2E_STORY_BENCH:-}" ]; then
  e2e_sample_model StoryModel --features "$FEATURES" --size "$SIZE"
else
  MODEL="Sample Village"
fi

noted() { awk -v k="$1" '$1 == "value" && $2 == k { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$OUT/status.txt"; }
# The play checks of phase $1: three keyframes, frames drawn, the camera at
# 1 s within 1 cm of the path's point, screenshots that differ.
played() {
  local at cm
  [ "$(noted play$1-keyframes)" = 3 ] || fail "run $1: the camera path has $(noted play$1-keyframes) keyframes"
  [ "$(noted play$1-frames)" -gt 3 ] || fail "run $1: only $(noted play$1-frames) frames drawn while playing"
  read -r at cm <<<"$(noted play$1-at1s)"
  awk -v t="$at" 'BEGIN { exit !(t > 0.5 && t < 1.5) }' || fail "run $1: no frame near 1 s (nearest $at s)"
  awk -v d="$cm" 'BEGIN { exit !(d < 1.0) }' || fail "run $1: the camera is $cm cm off the path at $at s"
  [ "$(noted play$1-shots)" = 3 ] || fail "run $1: $(noted play$1-shots) screenshots along the play"
  awk -v d="$(noted play$1-least-differ)" 'BEGIN { exit !(d > 0.01) }' \
    || fail "run $1: the screenshots along the play do not differ ($(noted play$1-least-differ))"
}

ORIV_E2E_STORY_PHASE=1 E2E_SHOW="" e2e_run STORY "did not make and play the storyboard"
grep '^value ' "$OUT/status.txt"
[ "$(noted properties-undo)" = "Edit model properties" ] || fail "the undo step is '$(noted properties-undo)'"
[ "$(noted regenerations)" = 0 ] || fail "Model Properties regenerated the model $(noted regenerations) times"
[ "$(noted after-description)" = "Harbour front, storyboard test" ] || fail "the description is '$(noted after-description)'"
[ "$(noted after-ucs)" = "EPSG:25833" ] || fail "the user coordinate system is '$(noted after-ucs)'"
[ "$(noted undone-description)" = "$(noted before-description)" ] || fail "one undo did not restore the description"
[ "$(noted undone-ucs)" = "$(noted before-ucs)" ] || fail "one undo did not restore the user coordinate system"
[ "$(noted redone-ucs)" = "EPSG:25833" ] || fail "redo did not bring the user coordinate system back"
[ "$(noted orbit-around)" = 360 ] || fail "a new orbit goes $(noted orbit-around) degrees round"
[ "$(noted toolbar-blank)" = none ] || fail "storyboard buttons drawn without an image: $(noted toolbar-blank)"
played 1
if [ -n "${ORIV_E2E_STORY_BENCH:-}" ]; then
  echo "camera path played over $(e2e_features) features in a $(noted play1-view) view:" \
    "median frame $(noted play1-median-frame-ms) ms;" \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

# The second start opens the user's copy of the sample with Open.
MODEL=$(noted opened)
[ -f "$MODEL" ] || fail "the opened model '$MODEL' is not there"
mv "$OUT/status.txt" "$OUT/status1.txt"
ORIV_E2E_STORY_PHASE=2 E2E_SHOW="" e2e_run STORY "did not play the storyboard again"
grep '^value ' "$OUT/status.txt"
[ "$(noted reopened-description)" = "Harbour front, storyboard test" ] || fail "reopened, the description is '$(noted reopened-description)'"
[ "$(noted reopened-ucs)" = "EPSG:25833" ] || fail "reopened, the user coordinate system is '$(noted reopened-ucs)'"
played 2
# A scroll-wheel notch over the duration field adds one second.
[ "$(noted duration-shown)" = "$(noted duration-before)" ] || fail "the duration field shows $(noted duration-shown), the storyboard lasts $(noted duration-before)"
awk -v a="$(noted duration-after)" -v b="$(noted duration-before)" 'BEGIN { exit !(a - b > 0.999 && a - b < 1.001) }' \
  || fail "a wheel step on the duration field made $(noted duration-before) s into $(noted duration-after) s"
[ "$(noted duration-undo)" = "Change storyboard duration" ] || fail "the duration's undo step is '$(noted duration-undo)'"
e2e_log_clean
echo "PASS: storyboard_flow"
