#!/usr/bin/env bash
# The canvas toolbar of the real terrovan, worked with the mouse and the
# keyboard: a sample model is made, terrovan starts from a temporary
# application folder (a copy of the program beside links to the build's
# libraries and data, plus the test plug-in), and the plug-in opens the
# model, checks the toolbar shows the main menu's groups and is not blank
# on screen, selects all with Ctrl+A and deletes, undoes and redoes with shortcuts
# on the focused view and through the toolbar, goes home with the home
# button and back with Esc, closes the model through the toolbar and leaves
# with Alt+F4. The script checks the plug-in's status, the screenshot of the
# toolbar, the model file's feature count after the run, and that nothing
# was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   toolbar_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin toolbar-e2e zz_toolbarflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model ToolbarModel --features 300 --size 500
e2e_features_before

e2e_run TOOLBAR
before=$(e2e_counted before)
[ "$before" = "$BEFORE" ] || fail "the plug-in counted $before features before, the file $BEFORE"
for step in deleted redone "redone by mouse"; do
  n=$(e2e_counted "$step")
  [ -n "$n" ] && [ "$n" -lt "$BEFORE" ] || fail "$step left ${n:-nothing} of $BEFORE features"
done
for step in undone "undone by keyboard" "undone by mouse"; do
  n=$(e2e_counted "$step")
  [ "$n" = "$BEFORE" ] || fail "$step brought back ${n:-nothing} of $BEFORE features"
done
grep -q '^group ' "$OUT/status.txt" || fail "the toolbar showed no group of the main menu"
[ -s "$OUT/toolbar.png" ] || fail "no screenshot of the toolbar"
grep '^shot ' "$OUT/status.txt"

e2e_features_kept
e2e_log_clean
echo "PASS: toolbar_flow"
