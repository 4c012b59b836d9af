#!/usr/bin/env bash
# A component road's superelevation in the real terrovan: a component road
# drawn with the palette's tool in a model made through the New Model dialog
# on a level terrain of the user's, its curve given a 90 m radius in the
# stack, its superelevation switched on there. The stack's calculated rate
# and run-off, and the drawn road's cross slope picked across the middle of
# its curve, are checked against the rate worked by hand from the noted
# design speed V and radius R: e = V^2 / (127 R) - f (f the limiting side
# friction for V), held between the 2 % crown and 8 %, and the run-off
# 3.6 m * e / delta for one lane rotated (delta the maximum relative
# gradient for V).
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   superelevation_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin superelevation-e2e zz_super.orivplugin.so "$@"

mkdir -p "$WORK/models"
MODEL="$WORK/models/SuperModel.sqlite"
E2E_TIMEOUT=360 e2e_run SUPER "did not finish the superelevation flow"
grep -E '^(road|radius|speed|rate shown|runoff shown|drawn slope) ' "$OUT/status.txt"
note() { sed -n "s/^$1 \\([-0-9.]*\\).*/\\1/p" "$OUT/status.txt" | tail -n 1; }
speed=$(note speed); radius=$(note radius); shown=$(note 'rate shown')
runoff=$(note 'runoff shown'); drawn=$(note 'drawn slope')
for v in speed radius shown runoff drawn; do [ -n "${!v}" ] || fail "no note of the $v"; done
[ -s "$OUT/super.png" ] || fail "no screenshot super.png"
# The book's rows (km/h, f, delta) for the speeds a road is drawn at.
read -r rate length < <(awk -v V="$speed" -v R="$radius" 'BEGIN {
  n = split("30 0.28 0.0075 40 0.23 0.0070 50 0.19 0.0065 60 0.17 0.0060 70 0.15 0.0055 80 0.14 0.0050 90 0.13 0.0047 100 0.12 0.0044", t, " ")
  for (i = 1; i <= n; i += 3) if (t[i] + 0 == V + 0) { f = t[i + 1]; d = t[i + 2] }
  if (d == "") { print "none none"; exit }
  e = V * V / (127 * R) - f
  if (e < 0.02) e = 0.02
  if (e > 0.08) e = 0.08
  printf "%.6f %.4f\n", e, 3.6 * e / d }')
[ "$rate" != none ] || fail "no hand-worked figures for $speed km/h"
echo "hand-worked: e $rate, run-off $length m"
within() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t * b) }'; }
# The stack shows two decimals.
within "$shown" "$(awk -v e="$rate" 'BEGIN { print 100 * e }')" 0.01 || fail "the stack shows $shown %, not $rate"
within "$runoff" "$length" 0.01 || fail "the stack shows a run-off of $runoff, not $length m"
within "$drawn" "$rate" 0.02 || fail "the drawn road slopes $drawn across its curve, not $rate"
# The draw-tool base's configurator names a layout action a component road's
# controller lacks, the default assembly's sidewalk material group is not
# read, and the drawn road's network, laid along it before its
# superelevation, finds no gutter at its far end.
e2e_log_clean 'The draw configurator offers no layout action this controller has|\[Warning\] Style "\{|the road has no gutter there'
echo "PASS: superelevation"
