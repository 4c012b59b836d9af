#!/usr/bin/env bash
# The shipped sample's bridge in the real terrovan: the test plug-in opens
# "Sample Village" from its tile, flies to its bookmark "Bridge", picks the
# deck's midpoint, a pier's mid-height and both ends of the deck (nothing
# stands in front of them), clicks the pier, drags the PVI
# over the bridge 2 m up in the Profile View and undoes it. The script
# checks the notes, the screenshots and the model's extension database
# (schema version 7 and its ten tables).
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   bridge_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin bridge-e2e zz_bridge.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

MODEL="Sample Village"
e2e_run BRIDGE "did not finish the bridge flow"
grep -E '^(deck|pier|pick|end|hidden|shown|first|selected|raised|undone) ' "$OUT/status.txt"
for note in 'pick deck' 'end pick' 'hidden pick' 'shown again' 'selected 1 rows' 'raised deck' 'undone deck'; do
  grep -q "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
for shot in bridge hidden raised; do
  [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot.png"
done
FILE=$(sed -n 's/^opened //p' "$OUT/status.txt")
[ -n "$FILE" ] || fail "no model file noted"
EXT="${FILE%.sqlite}.files/unversioned/Bridge/ExtendedDb.sqlite"
# The road edit's volume update writes the extension database.
[ -f "$EXT" ] || fail "no extension database at $EXT after the road edit"
version=$(sqlite3 -readonly "$EXT" "SELECT VERSION FROM SCHEMA_VERSION" 2>/dev/null | head -1)
echo "extension database version $version"
[ "$version" = "7" ] || fail "the extension database has version '$version'"
tables=$(sqlite3 -readonly "$EXT" "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'EXTENSION%'")
[ "$tables" = "10" ] || fail "the extension database has $tables EXTENSION tables"
e2e_log_clean
echo "PASS: bridge"
