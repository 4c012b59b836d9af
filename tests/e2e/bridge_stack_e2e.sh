#!/usr/bin/env bash
# The bridge's panel in the real terrovan: the test plug-in opens "Sample
# Village" from its tile, flies to its bookmark "Bridge", clicks the deck
# (the bridge is selected, the stack shows its panel), types a diaphragm
# width the rules refuse (its reason shown, the old value back) and a deck thickness that is stored as one undo
# step "Edit bridge", reads the navigate bar and undoes the edit; with the
# bridge's card open beside the panel, a new number of piers keeps the deck
# thickness and continuity typed before, in both, and Undo gives the two
# piers back with them; then it
# clicks a pier, types an offset the pier rule refuses and goes to the
# second pier through the navigate bar, where the pier's Dimensions card
# refuses a negative cap width and stores a larger one as one undo step
# "Edit pier" that Undo takes back; a click on a pier's footing shows the
# foundation's panel, a skew refused and a lower footing as one undo step; it
# moves the deck's first slice from the panel (kept in the bridge extension
# database under the bridge's new record; undone), types a thickness for the deck's first slice (the slice's own, kept in the
# bridge extension database; undone) and chooses the deck's catalogue size
# (the deck laid out 0.25 m thick; undone: the deck selected again, its
# panel showing its old thickness);
# clicks a girder, chooses a larger catalogue size and types a render style
# in its component card (a step "Edit girder" each, both undone), types its
# start offset (one undo step "Edit girder") after its quantities are shown, goes to its group through the navigate bar and
# undoes the offset. The script
# checks the notes, the model file after the run and the log.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   bridge_stack_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin bstack-e2e zz_bridgestack.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

MODEL="Sample Village"
E2E_SHOW="stack.png" e2e_run BRIDGESTACK "did not finish the bridge stack flow"
grep -E '^(deck|stack|refused|thickness|navigation|undone|three|piers|continuity|bridge|pier|offset|haunch|slice|foundation|girder|cap|component|size|render|style) ' "$OUT/status.txt"
grep -q '^stack Bridge: Bridge 1, Concrete girders, AASHTO LRFD, ' "$OUT/status.txt" \
  || fail "the stack did not show the bridge with its type and standard"
grep -q "^refused 0.05, the row reads 0, undo 'Undo', shown 'Enter 0 or a width from 0.1 m to 5 m'" "$OUT/status.txt" \
  || fail "the diaphragm width was not refused with its reason"
grep -q "^thickness in the file 0.35, 'Undo: Edit bridge'" "$OUT/status.txt" || fail "the thickness was not one step"
grep -q '^navigation Viaduct Road, ' "$OUT/status.txt" || fail "the navigate bar does not list the road"
grep -q '^three piers, file 3 piers, deck 0.25 m, continuity 2,2,2; ' "$OUT/status.txt" \
  || fail "a new number of piers did not keep the deck thickness and the continuity in panel and card"
grep -q '^piers undone, file 2 piers, deck 0.25 m, continuity 2,2; ' "$OUT/status.txt" \
  || fail "Undo did not give back two piers with the values kept"
grep -q '^three piers from the card, file 3 piers, deck 0.25 m, continuity 2,2,2; panel 3 piers' "$OUT/status.txt" \
  || fail "the panel did not follow the number of piers typed in the card"
grep -q "^offset refused, the row reads 35, shown 'A pier must stay 4 m from the abutments and 2 m from other piers'" \
  "$OUT/status.txt" || fail "the pier offset was not refused with its reason"
grep -q '^pier stack Pier 2' "$OUT/status.txt" || fail "the navigate bar did not lead to the second pier"
grep -q '^cap width -1 refused' "$OUT/status.txt" || fail "a negative cap width was not refused"
grep -Eq "^cap width stored [0-9.]+, row [0-9.]+, 'Undo: Edit pier'" "$OUT/status.txt" \
  || fail "a typed cap width was not one step Edit pier"
grep -q '^cap width undone ' "$OUT/status.txt" || fail "Undo did not take the cap width back"
grep -Eq "^haunch 0.1 in 10 keys of the deck and of its two slices, [0-9]+ piers 0.1 m shorter, 'Undo: Edit deck'" "$OUT/status.txt" \
  || fail "the haunch height was not one step reaching the deck, its slices, girders and piers"
grep -q '^haunch undone: ' "$OUT/status.txt" || fail "Undo did not give the bridge's parts back"
grep -Eq '^haunch undone, (selected|nothing selected and no panel shown)' "$OUT/status.txt" \
  || fail "the panel kept showing a deck the undo took away"
grep -Eq '^girder quantities: [0-9.]+ precast, superstructure [0-9.]+ cast in place' "$OUT/status.txt" \
  || fail "the girder's panel did not show its quantities"
grep -q "^girder start offset in the file 0.5, 'Undo: Edit girder'" "$OUT/status.txt" \
  || fail "the girder's start offset was not one step"
grep -q '^component I-Girder 1600 (IG-1600 in the file), sub-part Girder of Concrete, texture concrete.png' "$OUT/status.txt" \
  || fail "the girder's component card did not show its size and sub-part"
grep -Eq "^size IG-2000 in the file, depth 2 m, row [0-9]+ \(was [0-9]+\), 'Undo: Edit girder'" "$OUT/status.txt" \
  || fail "the chosen size was not one step drawing the girder 2 m deep in its new row"
grep -q "^render style Polished in the file, size IG-2000, 'Undo: Edit girder'" "$OUT/status.txt" \
  || fail "the typed render style was not stored in the girder's render parts"
grep -q '^style undone, size still IG-2000' "$OUT/status.txt" || fail "Undo did not take the style back alone"
grep -q '^size undone: IG-1600 in the file and the row' "$OUT/status.txt" || fail "Undo did not take the size back"
grep -q '^the girder clicked again: its card shows I-Girder 1600' "$OUT/status.txt" \
  || fail "the girder's first row, back after the undo, did not show its size"
grep -q '^girder group stack ' "$OUT/status.txt" || fail "the navigate bar did not lead to the girder's group"
grep -q '^girder undone: ' "$OUT/status.txt" || fail "Undo did not take the girder's offset back"
grep -q '^slice 1 shown at ' "$OUT/status.txt" || fail "the deck panel did not show the chosen slice"
grep -Eq "^slice moved to [0-9.]+ m, stored at [0-9.]+ m under a new record, 'Undo: Edit deck'" "$OUT/status.txt" \
  || fail "the slice offset was not one step kept in the extension database under the bridge's new record"
grep -q '^slice undone: ' "$OUT/status.txt" || fail "Undo did not give the deck's slices and the bridge's record back"
grep -Eq "^slice thickness 0.45 in the slice, the deck [0-9.]+, stored .*Thickness.* at [0-9.]+ m, 'Undo: Edit deck'" \
  "$OUT/status.txt" || fail "a slice's thickness was not the slice's own, kept in the extension database"
grep -q '^slice thickness undone: ' "$OUT/status.txt" || fail "Undo did not give the slice and the bridge's record back"
grep -q "^deck size SD-250, 0.25 m thick, 'Undo: Edit deck'" "$OUT/status.txt" \
  || fail "the deck's chosen size was not one step laying the deck out 0.25 m thick"
grep -q '^deck size undone: ' "$OUT/status.txt" || fail "Undo did not give the deck of the style's size back"
grep -q '^undone deck selected again, its panel shows ' "$OUT/status.txt" \
  || fail "after the size's undo the deck was not selected again with its old panel"
grep -q "^foundation skew refused, the row reads 0, shown 'Enter a skew from -89° to 89°'" "$OUT/status.txt" \
  || fail "the foundation's skew was not refused with its reason"
grep -q "^foundation -1 m above the ground, its column 1.25 m longer, 'Undo: Edit foundation'" "$OUT/status.txt" \
  || fail "the foundation's height was not one step lengthening its pier"
grep -q '^foundation undone: ' "$OUT/status.txt" || fail "Undo did not give the foundation and pier back"
FILE=$(sed -n 's/^opened //p' "$OUT/status.txt")
if [ -n "$FILE" ]; then
  [ "$(sqlite3 -readonly "$FILE" "SELECT Thickness FROM Deck ORDER BY ID LIMIT 1")" = 0.3 ] \
    || fail "the model file does not hold the first thickness after Undo"
fi
[ -s "$OUT/stack.png" ] && [ -s "$OUT/component.png" ] || fail "no screenshot"
e2e_log_clean
echo "PASS: bridge_stack"
