#!/usr/bin/env bash
# The earthwork of a building pad and a road in their stacks, in the real
# terrovan: the test plug-in opens "Sample Village" from its tile, clicks a
# face of "Yard Pad" (the pad's panel shows its cut and fill in cubic metres,
# as Terrain Statistics over it read them), then finds "Harbour Avenue" with
# the search over the view: its result clicked opens the road's stack with
# its Geometry section. The script checks the notes,
# the screenshots and that nothing was logged at warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   earthwork_stack_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin earthwork-stack-e2e zz_earthworkstack.orivplugin.so "$@"
[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
e2e_window_manager

MODEL="Sample Village"
E2E_TIMEOUT=240 e2e_run EARTHSTACK "did not finish the earthwork stack flow"
grep -E '^(pad|stack|search) ' "$OUT/status.txt"
grep -qE '^stack "Building Pad" name "Yard Pad" cut "[0-9.,]+ m.*" fill "[0-9.,]+ m' "$OUT/status.txt" \
  || fail "the pad's panel gave no cut and fill"
grep -qE '^search stack .* length "[0-9.,]+ m" elevation range "[^"]+' "$OUT/status.txt" \
  || fail "the road found by the search showed no Geometry"
for shot in pad.png search.png; do
  [ -s "$OUT/$shot" ] || fail "no screenshot $shot"
done
e2e_log_clean
echo "PASS: earthwork_stack"
