#!/usr/bin/env bash
# The real terrovan under a window manager, looked at as a user would: a
# sample model and a file that is no model are made, terrovan starts from a
# temporary application folder with the test plug-in, and the plug-in checks
# that the home screen's and the model window's buttons are not blank and
# show no stray mnemonic, that the message about the file that is no model
# shows with no progress window over it, that Sun & Sky and View Settings
# open beside the toolbar, close with their close buttons and open again
# where they were, and that the model's tile keeps its name clear of its
# buttons after the model closed. The script checks the plug-in's status,
# its screenshots and that nothing was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   panels_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin panels-e2e zz_panelsflow.orivplugin.so "$@"
command -v openbox >/dev/null || fail "openbox is missing"

# The window manager places, stacks and decorates the windows as a user's does.
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM=$!
trap 'kill "$WM" 2>/dev/null; [ -n "${ORIV_E2E_KEEP:-}" ] || rm -rf "$WORK"' EXIT

e2e_sample_model PanelsModel --features 300 --size 500
NOMODEL="$WORK/models/Notes.sqlite"
printf 'a shopping list, not a model\n' >"$NOMODEL"

ORIV_E2E_PANELS_NOMODEL="$NOMODEL" e2e_run PANELS
for shot in home message model proposals sunsky viewsettings closed; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
grep -E '^(panel|message|tile) ' "$OUT/status.txt"
if grep -E '^(blank|mnemonic) ' "$OUT/status.txt" >&2; then
  fail "unreadable buttons or menus"
fi
# View Settings' Colorize is a drop-down: its button was looked at.
grep -qE '^drop-down buttons View Settings [1-9]' "$OUT/status.txt" || fail "View Settings showed no drop-down button"

# The file that is no model is refused with a warning; nothing else warns.
e2e_log_clean 'Notes\.sqlite is not a model database|file is not a database \(SELECT COUNT\(\*\) FROM sqlite_master\)'
echo "PASS: panels_flow"
