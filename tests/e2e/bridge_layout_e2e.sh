#!/usr/bin/env bash
# A bridge laid out in the real terrovan: the test plug-in opens "Sample
# Village" at its bookmark "Bridge", chooses Add Structure > Bridge in the
# menu of Viaduct Road and clicks two of its stations (with the start taken,
# the stretch to the pointer shows translucent on the road); the new bridge and
# its deck are in the model file and drawn, its pier and start abutment stand
# in sight from beside it (not buried in the road's earthwork), its end
# abutment from the other side (no ground raised across the opening), and Undo
# takes them away. The
# new bridge's end grip dragged along the road moves its end; Undo puts it
# back; its start dragged onto the sample's bridge snaps back; an end
# station typed in the grip's bar moves the end too. The selected bridge
# shows a tick across its deck at each pier. A selected pier's menu opens
# its "Volumes". The sample's first
# pier dragged by its grip moves 10 m (its outline green while held), then
# 6 m there and back seen from each of four sides;
# dragged next to the other pier it
# snaps back with the pier rule's tip (outline red while held); an offset typed in its grip's bar
# moves it too. A first-span girder's menu adds a slice at a typed 25 %,
# undone again; a slice's own grip dragged moves it, off its girder snaps
# back, a place typed in its bar from the girder's end moves it too; the
# first pier's foundation dragged 3 m by its grip, undone;
# the clearance envelope shows under the span with "Show clearance" on; a
# girder group's spacing typed in the view and undone shows in its panel as
# it was, and a spacing of 0 keeps its grip, dragged open again. The
# script checks the plug-in's notes and its screenshot.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   bridge_layout_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin bridge-layout-e2e zz_bridge_layout.orivplugin.so "$@"
e2e_window_manager

MODEL="Sample Village"
E2E_TIMEOUT=280 e2e_run BRIDGELAYOUT "did not finish the bridge layout flow"
grep -E '^(pier|stretch|stations|menu|bridge|deck|standing|end|undone|dragged|moved|refused|typed|clicked|first|ticks|volumes|girder|slice|foundation|envelope|clearance|abutment|turned) ' "$OUT/status.txt"
for note in 'stretch shown at ' "typed slice at 10.000 m undo 'Undo: Edit slices'" "typed slice from the end kind 16 value 5.000 undo 'Undo: Edit slices'" 'pier outline green ' 'pier outline red ' "slice moved to " "refused slice drag rows kept yes undo 'Undo: Edit slices'" 'girder spacing 3.00 [0-9.]* drawn 3.00 ' 'girder spacing undone ' 'panel start spacing undone ' 'girders meet 0.00 apart' 'dragged spacing from 0 to ' 'dragged girder spacing ' 'abutment skew ' "typed abutment skew 10.0 undo 'Undo: Edit abutment'" "slice removed undo 'Undo: Edit slices'" "slice here kind " 'envelope shown ' 'envelope hidden 0 pixels' 'moved foundation offset ' "slice added kind 0x10000000 value 25.00 slices 1 undo 'Undo: Edit slices'" "typed pier offset 50.000 undo 'Undo: Edit pier'" 'ticks ' 'volumes ' 'moved pier offset 45.0, first span 10.0 m longer' "refused pier tip 'A pier must stay" 'stations ' 'bridge ' 'deck ' 'standing 2 of 2' 'end standing 1 of 1' 'undone rows as before yes' 'moved bridge ' 'moved rows as laid out yes' "refused drag rows as laid out yes undo 'Undo: New bridge'"; do
  grep -q "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
# The pier's grip follows the mouse seen from the south, east, north and west.
grep '^pier grip from heading ' "$OUT/status.txt"
[ "$(grep -c '^pier grip from heading ' "$OUT/status.txt")" -eq 4 ] || fail "the pier's grip did not follow the mouse from every side"
# Dragged, then typed.
[ "$(grep -c '^moved bridge ' "$OUT/status.txt")" -eq 2 ] || fail "the bridge's end did not move twice"
for shot in layout.png standing.png end.png; do
  [ -s "$OUT/$shot" ] || fail "no screenshot $shot"
done
e2e_log_clean
echo "PASS: bridge_layout"
