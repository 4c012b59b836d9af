#!/usr/bin/env bash
# The real terrovan keeps a bookmark of its view and flies back to it, and
# shows an asset card for a selected building: Add Bookmark writes
# Bookmarks/<id>.json beside the model with a preview picture and the step
# "Add bookmark"; after the camera moved away, the bookmark's row in the
# bookmarks dropdown flies it back to the bookmark's camera; a card
# registered for buildings shows over the window once one is selected;
# Create Snapshot then writes "snapshot.jpg" at the size typed in its dialog
# and records its size and file size as a usage way point.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   bookmarks_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin bookmarks-e2e zz_bookmarkcardflow.orivplugin.so "$@"

e2e_sample_model MarksModel --features 800 --size 600

e2e_run MARKS "did not finish the bookmark and card flow"
cat "$OUT/status.txt"
file=$(sed -n 's/^file //p' "$OUT/status.txt")
[ -f "$file" ] || fail "no bookmark file at '$file'"
case "$file" in */Bookmarks/*.json) ;; *) fail "the bookmark file is not in the Bookmarks folder: $file" ;; esac
id=$(basename "$file" .json)
python3 - "$file" "$id" <<'PY' || fail "the bookmark file is not as written by Add Bookmark"
import base64, json, sys
raw = open(sys.argv[1], 'rb').read()
assert b'\r\n\t"BookmarkModel"' in raw, 'tabs and CR LF'
b = json.loads(raw)['BookmarkModel']
assert b['Version'] == '2.2', b['Version']
m = b['Bookmark']
assert m['ID'] == sys.argv[2] and m['Name'] == 'Bookmark' and m['Panorama'] is True, m
png = base64.b64decode(m['PreviewImage'])
assert png[:8] == b'\x89PNG\r\n\x1a\n', 'a PNG preview'
w, h = int.from_bytes(png[16:20], 'big'), int.from_bytes(png[20:24], 'big')
assert (w, h) == (100, 85), (w, h)
PY
grep -q '^undo Add bookmark$' "$OUT/status.txt" || fail "adding the bookmark made no \"Add bookmark\" step"
grep -q '^flown ' "$OUT/status.txt" || fail "the flight did not end at the bookmark"
grep -q '^card ' "$OUT/status.txt" || fail "the card did not show"
grep -qx 'snapshot snapshot.jpg 640x400' "$OUT/status.txt" || fail "Create Snapshot did not write snapshot.jpg at 640 x 400"
grep -qx 'waypoint 640x400 size' "$OUT/status.txt" || fail "the snapshot left no usage record of its size and file"
echo "PASS: bookmarks_flow"
