#!/usr/bin/env bash
# A component road's superelevation in the real terrovan: a component road
# drawn with the palette's tool in a model made through the New Model dialog
# on a level terrain of the user's, its curve given a 90 m radius in the
# stack, its superelevation switched on there. The stack's calculated rate
# and run-off, and the drawn road's cross slope picked across the middle of
# its curve, are checked against the rate worked by hand from the noted
# design speed V and radius R by AASHTO's method 5 (f distributed over 1/R
# by a parabola from 0 to f max at R_min, its legs meeting at
# R_PI = V_R^2 / (127 emax), V_R the running speed), e = V^2 / (127 R) - f
# with emax 8 %, at least the 2 % crown, and the run-off w e / delta for the
# one lane a side the road's assembly has (3.5 m wide, falling 2 %; delta
# the maximum relative gradient for V).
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
# The book's rows (km/h, f, delta, V_R) for the speeds a road is drawn at.
read -r rate length < <(awk -v V="$speed" -v R="$radius" 'BEGIN {
  n = split("30 0.28 0.0075 30 40 0.23 0.0070 40 50 0.19 0.0065 47 60 0.17 0.0060 55 70 0.15 0.0055 63 80 0.14 0.0050 70 90 0.13 0.0047 77 100 0.12 0.0044 85", t, " ")
  for (i = 1; i <= n; i += 4) if (t[i] + 0 == V + 0) { f = t[i + 1]; d = t[i + 2]; vr = t[i + 3] }
  if (d == "") { print "none none"; exit }
  em = 0.08; x = 1 / R
  xmin = 127 * (em + f) / (V * V); xpi = 127 * em / (vr * vr)
  h = V * V * xpi / 127 - em; s1 = h / xpi; s2 = (f - h) / (xmin - xpi)
  m0 = xpi * (xmin - xpi) * (s2 - s1) / (2 * xmin)
  if (x >= xmin) e = em
  else {
    if (x <= xpi) fr = m0 * (x / xpi) ^ 2 + s1 * x
    else fr = m0 * ((xmin - x) / (xmin - xpi)) ^ 2 + h + s2 * (x - xpi)
    e = V * V * x / 127 - fr
  }
  if (e < 0.02) e = 0.02
  printf "%.6f %.4f\n", e, 3.5 * e / d }')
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
