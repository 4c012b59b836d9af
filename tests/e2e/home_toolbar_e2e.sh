#!/usr/bin/env bash
# The home toolbar of the real terrovan on a first start: the web-home item
# tells the web home of the account (cloud-project support is off here),
# there is no manage item until a command of the manage appearance is added
# to the main window, and then the manage item holds a sub-item for it
# (its icon text, its icon without "flash/icon_", its tooltip); the items are
# drawn as buttons, and the Manage button's menu entry runs the command once. See plugins/HomeToolbarFlowPlugin.cpp.
# Needs an X server (run under xvfb-run; label "display").
#   home_toolbar_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin home-toolbar-e2e zz_hometoolbar.orivplugin.so "$@"

MODEL=none
e2e_run HOMEBAR "did not finish the home toolbar flow"
grep -E '^(web|manage|shown|back|item|ran)' "$OUT/status.txt"
grep -qx 'web Terrovan Web | Experience your models online in a browser | home_web' "$OUT/status.txt" \
  || fail "the web-home item does not tell the account's web home"
grep -q '^web said No program here opens web pages: http' "$OUT/status.txt" || fail "the web-home button did nothing a user could see"
grep -qx 'manage before no' "$OUT/status.txt" || fail "a manage item without any manage command"
grep -qxE 'shown (Open|Back to) Model, Terrovan Web' "$OUT/status.txt" || fail "the home screen does not show the toolbar's Back and web-home buttons"
grep -qxE 'shown (Open|Back to) Model, Terrovan Web, Manage' "$OUT/status.txt" || fail "no Manage button for the command"
grep -qx 'back enabled no' "$OUT/status.txt" || fail "Open Model is offered on a first start, with no model to open"
grep -qx 'manage Manage | Manage groups and cloud models' "$OUT/status.txt" || fail "no manage item for the command"
grep -qx 'item My Groups | groups | See the groups' "$OUT/status.txt" || fail "the command's sub-item is not as its action"
grep -qx 'ran 1, toggled no' "$OUT/status.txt" || fail "activating the sub-item did not run the command once"
e2e_log_clean
echo "PASS: home_toolbar"
