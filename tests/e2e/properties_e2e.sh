#!/usr/bin/env bash
# The Properties dock in the real terrovan: a sample model is made, terrovan
# starts from a temporary application folder with the test plug-in, and the
# plug-in opens the model, selects a building, raises its roof through the
# Properties grid, sees it drawn differently and, after Undo, as before, then edits three
# buildings at once, in the grid and in the property stack. The script checks what the
# plug-in noted, the model file after the run and that nothing was logged at warning
# level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   properties_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin properties-e2e zz_propertiesflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

# ORIV_E2E_PROPS_FEATURES: a larger model for the benchmark in docs/benchmarks.md.
e2e_sample_model PropsModel --features "${ORIV_E2E_PROPS_FEATURES:-40}" --size 500

E2E_SHOW="before.png taller.png undone.png" e2e_run PROPS "did not finish the properties flow"
grep -E '^(value|roof|roofs|changed|stack) ' "$OUT/status.txt"
noted() { awk -v k="$1" '$1 == "value" && $2 == k { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$OUT/status.txt"; }
case "$(noted RoofHeight)" in *" m") ;; *) fail "the roof is not shown in metres: '$(noted RoofHeight)'" ;; esac
[ -n "$(noted Name)" ] || fail "no name shown"
[ "$(noted three)" = "<various values>" ] || fail "three roofs show '$(noted three)', not <various values>"
case "$(noted agreed)" in 321.5*) ;; *) fail "the grid shows '$(noted agreed)' after the edit of three" ;; esac
[ "$(noted stacktitle)" = "Building" ] || fail "the stack shows '$(noted stacktitle)', not Building"
case "$(noted stackroof)" in *" m") ;; *) fail "the stack's roof is not in metres: '$(noted stackroof)'" ;; esac
[ "$(noted stackthree)" = "Various values" ] || fail "the stack shows '$(noted stackthree)' for three roofs, not Various values alone"
[ "$(noted mixedpickers)" = "style no" ] || fail "the mixed stack's pickers: '$(noted mixedpickers)', not without a style"
grep -q '^roofs unstacked 3' "$OUT/status.txt" || fail "the stack's edit of three was not written and undone"
n=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building" WHERE "RoofHeight" = 321.5') || fail "cannot read the roofs"
[ "$n" = 3 ] || fail "the model file holds $n roofs of 321.5 after the run, not 3"
e2e_log_clean
echo "PASS: properties_flow"
