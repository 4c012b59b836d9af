#!/usr/bin/env bash
# Roads through the clipboard in the real terrovan, as a road designer works:
# the shipped "Sample Valley" opened from its tile; one of its plain roads
# clicked, Ctrl+C and Ctrl+Shift+V (one road more where it lies, Ctrl+Z takes
# it back); a design road drawn across it with the palette's Design Roads
# (a junction made), clicked,
# copied and pasted in place (its PIs and length), at the pointer (its PIs
# moved by one offset), its copy's PI dragged (the original stays),
# duplicated with Ctrl+D, each taken back by Ctrl+Z; then cut with Ctrl+X (its
# junction goes) and pasted back in place (the junction is made again). The
# script checks the plug-in's notes and the model
# file afterwards.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   road_clipboard_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin road-clipboard-e2e zz_roadclipboardflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
[ -f "$APP/SampleModels/Sample Valley.sqlite" ] || fail "the build made no sample model"

MODEL="Sample Valley"
E2E_TIMEOUT=420 e2e_run ROADCLIP "did not finish the road clipboard flow"
grep -v '^step ' "$OUT/status.txt"

note() { grep -qx "$1" "$OUT/status.txt" || fail "$2: $(grep -F "${1%%:*}" "$OUT/status.txt" | head -n 1)"; }
note 'copied plain road: paste on, paste in place on' "Ctrl+C on a plain road copied nothing"
note 'plain road pasted in place: length kept, off <0.05 m, Undo: Paste features' \
  "Ctrl+Shift+V did not paste the plain road where it lies in one step"
note 'plain paste undone' "Ctrl+Z did not take the plain road's paste back"
note 'design road drawn: 3 PIs, junctions made' "the drawn design road made no junction with the plain road it crosses"
note 'copied design road: paste on, paste in place on' "Ctrl+C on a design road copied nothing"
note 'design road pasted in place: PIs 3 of 3, apart <0.05 m after the offset, offset <0.05, length kept, own guid 1, Undo: Paste features' \
  "the design road pasted in place is not the original's copy"
note 'design road pasted at the pointer: PIs 3 of 3, apart <0.05 m after the offset, offset >5 m, length kept, own guid 1, Undo: Paste features' \
  "the design road pasted at the pointer is not the original moved"
note "copy's PI dragged: the copy's PIs moved, the original's apart <0.05 m, Undo: Edit horizontal geometry" \
  "an edit of the copy's PI moved the original"
note 'paste at the pointer undone' "Ctrl+Z did not take the paste back"
note 'design road duplicated: PIs 3 of 3, apart <0.05 m after the offset, offset >5 m, length kept, own guid 1, Undo: Duplicate features' \
  "Ctrl+D did not duplicate the design road"
note 'design road cut: junctions gone' "the cut design road left its junctions"
note 'design road cut: its definition gone, its road row gone, Undo: Cut selected features' \
  "Ctrl+X did not cut the design road in one step"
note 'cut design road pasted back: PIs 3 of 3, apart <0.05 m after the offset, offset <0.05, length kept, own guid 1, Undo: Paste features' \
  "the cut design road did not come back with its PIs"
note 'junctions after the paste back: as drawn' "the design road pasted back does not meet the others as the drawn one did"

designRoads() {
  sqlite3 -readonly "$1" 'SELECT count(*) FROM "Road" r JOIN "ConstrainedDefinition" d ON r."ParentGuid" = d."Guid"'
}
OPENED=$(sed -n 's/^opened //p' "$OUT/status.txt")
[ -f "$OPENED" ] || fail "the plug-in named no model file it worked in ($OPENED)"
BEFORE=$(designRoads "$APP/SampleModels/Sample Valley.sqlite") || fail "cannot count the sample's design roads"
# The drawn road pasted back after its cut: one design road more than shipped.
[ "$(designRoads "$OPENED")" = "$((BEFORE + 1))" ] || fail "the model file does not hold the one design road pasted back"
echo "PASS: road_clipboard_flow"
