#!/usr/bin/env bash
# Parametric parts in the real terrovan: the sample model (with inlets,
# manholes, a culvert, a small bridge and a component road) is made,
# terrovan starts from a temporary application folder with the test
# plug-in, and the plug-in checks that every part is drawn as its family's
# solid, takes the screenshot (the deck and the component road wider than a
# lane in it), sets the west girder's length in one undoable edit and
# undoes it. The worker logs its requests: one for the new length, none for
# the undo (the cache).
# The script checks the plug-in's notes and that nothing was logged at
# warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   parts_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin parts-e2e zz_partsflow.orivplugin.so "$@"

e2e_sample_model PartsModel
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Road WHERE ManualStyle LIKE 'Component/%'")" -ge 1 ] \
  || fail "the sample model has no component road"
export QUONEX_TEST_LOG="$OUT/requests.log"
mkdir -p "$OUT"
E2E_SHOW="requests.log" e2e_run PARTS "did not finish the parts flow"
grep -E '^(parts|requests|deck|component road) ' "$OUT/status.txt"
while read -r _ cls drawn rows; do
  [ "$drawn" = "$rows" ] && [ "$rows" -gt 0 ] || fail "$cls: $drawn of $rows parts drawn as solids"
done < <(grep '^parts ' "$OUT/status.txt")
[ "$(grep -c '^parts ' "$OUT/status.txt")" -eq 7 ] || fail "not every part class was checked"
[ -s "$OUT/parts.png" ] || fail "no screenshot"
grep -q '^component road drawn ' "$OUT/status.txt" || fail "the component road's width was not measured"
e2e_log_clean
echo "PASS: parts_flow"
