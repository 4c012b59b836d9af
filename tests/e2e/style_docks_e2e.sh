#!/usr/bin/env bash
# The style docks in the real terrovan: a street style dragged with the X
# pointer from the Style Palette onto a road of the sample model becomes the road's style and
# Undo gives the road its own back; a rule added in Style Rules and applied
# styles the other road. The script checks the plug-in's notes, the model
# file's road styles and its rules file.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   style_docks_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin style-docks-e2e zz_styledocks.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
command -v xdotool >/dev/null || fail "xdotool is missing"
# The drag is the X server's: press, moves and release of its pointer.
e2e_window_manager

e2e_sample_model StylesModel
e2e_run STYLES "did not finish the style docks flow"
cat "$OUT/status.txt"
grep -qE '^drop Road .* -> Street/Concrete undo "Edit style"' "$OUT/status.txt" || fail "the drop was not one step \"Edit style\""
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Road WHERE ManualStyle = 'Street/Concrete'")" = 0 ] \
  || fail "the model file keeps the undone style"
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Road WHERE ManualStyle = 'Street/Red Asphalt'")" = 1 ] \
  || fail "the model file does not hold the rule's style on one road"
rules=$(ls "$(dirname "$MODEL")"/StylesModel*.files/styles/Rules/Rules.json 2>/dev/null | head -n 1)
[ -n "$rules" ] || fail "no rules file was written"
grep -q '"name": "Red lane"' "$rules" || fail "the rules file does not keep the rule"
echo "PASS: style_docks_flow"
