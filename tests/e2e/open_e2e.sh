#!/usr/bin/env bash
# The real terrovan worked only through its UI automation: a sample model is
# made, terrovan starts from a temporary application folder with the test
# plug-in, and the plug-in opens the model from the home screen's Open
# command through Qt's file dialog, selects the first data source in the
# Data Sources explorer and saves a screenshot of the window. The script checks
# the plug-in's status, that the screenshot is a PNG of the window's size,
# and that nothing was logged at error level.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   open_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
E2E_SHOW="snapshot.json"
e2e_display_begin open-e2e zz_openflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model OpenModel
# Two data-source records, as an earlier import would have left them, for the
# explorer to list (the table as the program makes it on its first store).
sqlite3 "$MODEL" <<'SQL' || fail "cannot add the data sources"
CREATE TABLE IF NOT EXISTS kvon_datasource(id INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL DEFAULT '', description TEXT NOT NULL DEFAULT '', source TEXT NOT NULL DEFAULT '',
  target_class TEXT NOT NULL DEFAULT '', render_priority INTEGER NOT NULL DEFAULT 0,
  visible INTEGER NOT NULL DEFAULT 1, imported INTEGER NOT NULL DEFAULT 0);
INSERT INTO kvon_datasource(guid, name, source, target_class, imported) VALUES
  ('{6f1c2a0e-0000-4000-8000-000000000001}', 'Buildings import', 'data/buildings.geojson', 'Building', 1),
  ('{6f1c2a0e-0000-4000-8000-000000000002}', 'Survey scan', 'data/scan.qvs', 'PointCloud', 1);
SQL

e2e_run OPEN
grep -q '^step the model shown$' "$OUT/status.txt" || fail "the model was not shown"
grep -q '^selected Buildings import$' "$OUT/status.txt" || fail "the first data source was not selected"

read -r _ WIDTH HEIGHT < <(grep '^window ' "$OUT/status.txt")
[ -n "${WIDTH:-}" ] && [ -n "${HEIGHT:-}" ] || fail "the plug-in did not give the window's size"
SHOT="$OUT/screenshot.png"
[ -s "$SHOT" ] || fail "no screenshot"
# PNG: the signature, then the IHDR chunk with width and height (big-endian).
[ "$(od -An -tx1 -N8 "$SHOT" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the screenshot is no PNG"
png_int() { od -An -tu1 -j "$1" -N4 "$SHOT" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
[ "$(png_int 16)" = "$WIDTH" ] && [ "$(png_int 20)" = "$HEIGHT" ] ||
  fail "the screenshot is $(png_int 16)x$(png_int 20), the window ${WIDTH}x${HEIGHT}"
echo "model open, $(grep '^selected ' "$OUT/status.txt"), screenshot ${WIDTH}x${HEIGHT}"

e2e_log_clean
echo "PASS: open_flow"
