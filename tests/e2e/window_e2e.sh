#!/usr/bin/env bash
# The real terrovan's main window with a model, worked through its own
# actions: a sample model is made, terrovan starts from a temporary
# application folder (a copy of the program beside links to the build's
# libraries and data, plus the test plug-in), and the plug-in opens the
# model, selects all, deletes, undoes, closes it, reopens it from the
# recent-model action and exits through the window's exit action. The
# script checks the plug-in's status, the
# model file's feature count after the run, and that nothing was logged at
# error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   window_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin window-e2e zz_windowflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model WindowModel --features 300 --size 500
e2e_features_before

e2e_run WINDOW
before=$(e2e_counted before)
deleted=$(e2e_counted deleted)
undone=$(e2e_counted undone)
[ "$before" = "$BEFORE" ] || fail "the plug-in counted $before features before, the file $BEFORE"
[ -n "$deleted" ] && [ "$deleted" -lt "$BEFORE" ] || fail "Delete left $deleted of $BEFORE features"
[ "$undone" = "$BEFORE" ] || fail "Undo brought back $undone of $BEFORE features"
echo "features: $BEFORE, after Delete $deleted, after Undo $undone"
reopened=$(e2e_counted reopened)
[ "$reopened" = "$BEFORE" ] || fail "reopened with $reopened of $BEFORE features"

e2e_features_kept
e2e_log_clean
echo "PASS: window_flow"
