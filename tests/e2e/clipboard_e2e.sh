#!/usr/bin/env bash
# The clipboard in the real terrovan, worked with the keys a user presses
# over the 3-D view: two buildings clicked, Ctrl+C, Ctrl+V starts the
# placement (Escape leaves it), Ctrl+Shift+V pastes two new buildings with
# new GUIDs where the originals stand, selected, taken back by one Ctrl+Z;
# pasted into a model in another coordinate system they land where the
# originals stand; a model without buildings is warned and gets nothing.
# The script checks the model files afterwards.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   clipboard_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin clipboard-e2e zz_clipboardflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model OtherModel --features 300 --size 400 --cs EPSG:32634 --seed 5
OTHER=$MODEL
e2e_sample_model ClipModel --features 1500 --size 600
e2e_features_before

buildings() { sqlite3 -readonly "$1" 'SELECT count(*) FROM "Building"'; }
OTHER_BEFORE=$(buildings "$OTHER") || fail "cannot count the other model's buildings"

export ORIV_E2E_CLIP_OTHER="$OTHER"
e2e_run CLIP "did not finish the clipboard flow"
cat "$OUT/status.txt"

grep -q '^placing$' "$OUT/status.txt" || fail "Ctrl+V did not start the placement"
grep -qx 'pasted 2 selected new 2 new guids 2 in place 2 undo Paste features' "$OUT/status.txt" \
  || fail "Ctrl+Shift+V did not paste the two buildings in place as one step"
e2e_features_kept
grep -qE '^other EPSG:32634 pasted 2 at the originals 2$' "$OUT/status.txt" \
  || fail "the copies did not land at the originals in the other coordinate system"
[ "$(buildings "$OTHER")" = "$((OTHER_BEFORE + 2))" ] || fail "the other model file does not hold the two copies"
grep -qx 'warned Feature class Building doesn'"'"'t exist on target.' "$OUT/status.txt" \
  || fail "no warning for the model without buildings"
! grep -q '^warned No features were pasted' "$OUT/status.txt" || fail "the refused paste went on and found nothing"
grep -qx 'bare has buildings 0, undo none' "$OUT/status.txt" || fail "the model without buildings got features or a step"
[ "$(sqlite3 -readonly "$OUT/bare/Bare.sqlite" "SELECT count(*) FROM gpkg_contents WHERE data_type = 'features'")" = 0 ] || fail "the model without buildings got a feature table"
echo "PASS: clipboard_flow"
