#!/usr/bin/env bash
# A design road's lanes and grading edited in the stack of the real
# terrovan, on a sample model: a straight road drawn with the Design Roads
# tool; in the stack's Lanes Forward mode "Lanes" 2 widens the drawn road a
# lane to its right; in its Grading mode "Fixed Slope" grades both sides at
# 3 to 1, and the right side's slope typed as 1 to 1 is stored and drawn as
# steep; the right side's grading zone clicked, its station labels stand
# beside their ticks from 100 m and not at all from 500 m, past their
# range; Undo takes the slope back. Before the steeper slope, two benches
# 0.05 m high are stored and drawn level on the right side, then taken away. The script checks the notes, the
# screenshot, the file after the run and that nothing was logged at warning
# level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   road_stack_grading_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin stack-grading-e2e zz_stackgrading.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

e2e_sample_model StackGradingModel --features 20 --size 500

e2e_run STACKGRADING "did not finish the road stack grading flow"
grep -E '^(road|drawn|lanes|graded|labels|steepened|undone|benches|benched) ' "$OUT/status.txt"
for step in "road drawn" "drawn before" "lanes 2 stored" "graded at fixed slopes" \
            "labels near station labels [2-9] in view \\([1-9]\\) above left \\1:" "labels far station labels \\([2-9]\\) hidden \\1:" \
            "benches 2 stored" "benched at 0.05 m" "benches 0" "steepened" "undone"; do
  grep -q "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
[ -s "$OUT/steepened.png" ] || fail "no screenshot steepened.png"
[ -s "$OUT/benched.png" ] || fail "no screenshot benched.png"
# Saved as the undo left it: two lanes forward, both sides at 3 to 1.
read -r lanes cut fill < <(sqlite3 -readonly -separator ' ' "$MODEL" "SELECT
  json_extract(\"DesignGeometry\", '\$.Zones.LanesForward[0].Value'),
  round(json_extract(\"DesignGeometry\", '\$.Zones.GradingSideB[0].Value.gradingComponent.cutSlope'), 4),
  round(json_extract(\"DesignGeometry\", '\$.Zones.GradingSideB[0].Value.gradingComponent.fillSlope'), 4)
  FROM \"ConstrainedDefinition\" ORDER BY \"ID\" DESC LIMIT 1") || fail "cannot read the definition"
[ "$lanes" = 2 ] || fail "the file keeps $lanes lanes forward"
[ "$cut" = 0.3333 ] && [ "$fill" = 0.3333 ] || fail "the file keeps slopes $cut and $fill after the undo"
# The draw-tool base's configurator names a layout action a plain road's
# controller lacks.
e2e_log_clean 'The draw configurator offers no layout action this controller has'
echo "PASS: road_stack_grading"
