#!/usr/bin/env bash
# The real terrovan records a storyboard into video files as a user does:
# on a first start the plug-in opens the shipped sample from its home-screen
# tile, makes a storyboard of one orbit in the storyboard dock and records it
# with the dock's record button at 25 fps, 800 x 600, to H.264 (decoded into
# frames.txt); plays it in the dock and holds the view's picture at a time
# against the recorded frame of that time; saves a snapshot through Create
# Snapshot; records over an earlier file and cancels with Escape in the
# progress window, records into a folder that cannot be made, and records
# at 5 x 3 pixels into a name typed as odd.avi. The message boxes it
# answered are in boxes.txt.
# With ORIV_E2E_VIDEO_BENCH="seconds,fps,width,height" (and
# ORIV_E2E_VIDEO_FEATURES) a made model of that many features is recorded
# once, of seconds rounded up to whole orbits, and the time it took is
# printed with the load average: the benchmark.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   video_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
E2E_SHOW="frames.txt boxes.txt snapshot.txt labels.txt"
e2e_display_begin video-e2e zz_videorecord.orivplugin.so "$@"

BENCH=${ORIV_E2E_VIDEO_BENCH:-5,25,800,600}
IFS=, read -r seconds fps width height <<< "$BENCH"
# Whole orbits of 5 s.
seconds=$(awk -v s="$seconds" 'BEGIN { n = int(s / 5); if (n * 5 < s) n++; if (n < 1) n = 1; print n * 5 }')
frames=$(awk -v s="$seconds" -v f="$fps" 'BEGIN { n = s * f; print (n == int(n)) ? n : int(n) + 1 }')
if [ -n "${ORIV_E2E_VIDEO_BENCH:-}" ]; then
  e2e_sample_model VideoModel --features "${ORIV_E2E_VIDEO_FEATURES:-3000}" --size 1000
else
  MODEL="Sample Village"
fi

E2E_TIMEOUT=420 e2e_run VIDEO "did not record"

value() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print }' "$2"; }
frame() { value "$1" "$OUT/frames.txt"; }
noted() { awk -v k="$1" '$1 == "value" && $2 == k { print $3 }' "$OUT/status.txt"; }
[ "$(noted around)" = 360 ] || fail "a new orbit goes $(noted around) degrees round"
[ "$(noted waypoint_x)" = "$width" ] || fail "the export reported a width of $(noted waypoint_x), not $width"
[ "$(frame codec)" = h264 ] || fail "not H.264: $(frame codec)"
[ "$(frame width)" = "$width" ] && [ "$(frame height)" = "$height" ] || fail "size $(frame width) x $(frame height)"
[ "$(frame frames)" = "$frames" ] || fail "$(frame frames) frames decoded, not $frames"
[ "$(frame discarded)" = 0 ] || fail "the file's edit list hides $(frame discarded) frames"
if [ -n "${ORIV_E2E_VIDEO_BENCH:-}" ]; then
  took=$(awk '$1 == "took" { print $2; exit }' "$OUT/status.txt")
  echo "recorded ${seconds} s at ${fps} fps, ${width} x ${height}, H.264, of $(e2e_features) features in $(awk -v t="$took" 'BEGIN { printf "%.1f", t / 1000 }') s (aim < 60 s); load average $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
# The camera moves along the storyboard: the first and last frames differ,
# and the frame of the time at which the view was looked at while playing is
# the view's own picture then, far nearer it than the first frame is.
[ "$(frame first_last_x100)" -ge 300 ] || fail "the first and last frames are alike ($(frame first_last_x100)/100)"
at=$(frame view_at_x100) first=$(frame view_first_x100)
[ "$at" -ge 0 ] && [ "$at" -le 1200 ] || fail "frame $(frame view_frame) is not the view's picture at $(frame view_time) s ($at/100)"
[ $((at * 2)) -lt "$first" ] || fail "frame $(frame view_frame) is no nearer the view at $(frame view_time) s than the first frame ($at/100 against $first/100)"
[ "$(frame other_than_common_permille)" -ge 100 ] || fail "a blank frame"
[ "$(frame colours)" -ge 50 ] || fail "a frame of $(frame colours) colours"
# No dark strip of the status bar along the bottom of a frame.
[ "$(frame bottom_band_x100)" -ge 80 ] || fail "a dark band along the bottom of the frames ($(frame bottom_band_x100)/100)"
# The view looks where it looked before the recording.
awk -v d="$(frame view_moved_m)" 'BEGIN { exit !(d < 0.01) }' || fail "the recording left the view moved by $(frame view_moved_m) m"
echo "video.mp4: h264 $width x $height, $frames frames; first to last $(frame first_last_x100)/100; frame $(frame view_frame) to the view at $(frame view_time) s $at/100 (first frame $first/100)"

# The snapshot: told where it went, the screen's picture above the status
# bar, and the scene, not the status bar's strip, along its bottom.
snap() { value "$1" "$OUT/snapshot.txt"; }
[ "$(snap told)" = "Save Screenshot: The snapshot was saved to:|$OUT/snapshot.png" ] || fail "the snapshot told: $(snap told)"
[ "$(snap above_x100)" -le 300 ] || fail "the snapshot is not the view's picture ($(snap above_x100)/100)"
[ "$(snap screen_band_x100)" -lt 80 ] || fail "the screen shows no status bar along the view's bottom ($(snap screen_band_x100)/100)"
[ "$(snap snapshot_band_x100)" -ge 80 ] || fail "the snapshot has a dark band along its bottom ($(snap snapshot_band_x100)/100)"

box() { awk -F '\t' -v f="$1" '$1 == f { line = $0; sub(/^[^\t]*\t/, "", line); print line }' "$OUT/boxes.txt"; }
[ "$(box video.mp4)" = "Operation Complete: The video recording is finished." ] || fail "video.mp4 told: $(box video.mp4)"
[ "$(box replaced.mp4)" = "Operation Cancelled: The video recording was cancelled." ] || fail "replaced.mp4 told: $(box replaced.mp4)"
[ "$(cat "$OUT/replaced.mp4")" = "the earlier one" ] || fail "the cancelled recording changed the file it would replace"
[ "$(box video.mp4 | wc -l)" = 1 ] || fail "more than one message"
[ "$(box blocked.mp4)" = "Export Video: The video export failed.||Details:|Cannot open video file for writing." ] || fail "the unwritable folder told: $(box blocked.mp4)"
# The odd size is rounded with a word, and H.264 goes into an .mp4 file
# whatever extension was typed.
[ "$(box odd.mp4)" = "Operation Complete: The video recording is finished.|The video is 4 x 2 pixels: the encoder takes even sizes only." ] || fail "the odd size told: $(box odd.mp4)"
[ -s "$OUT/odd.mp4" ] && [ ! -e "$OUT/odd.avi" ] || fail "the H.264 video was not written to odd.mp4 alone"
# No label or tooltip of the program shows an ampersand it meant as a
# mnemonic or escaped, in the window and the dialogs the flow met.
[ ! -s "$OUT/labels.txt" ] || fail "labels show their ampersand: $(tr '\n' ';' < "$OUT/labels.txt")"
ls "$OUT" | grep -v -x -E 'status.txt|boxes.txt|frames.txt|snapshot.txt|labels.txt|first.png|last.png|at.png|view.png|screen.png|snapshot.png|video.mp4|replaced.mp4|odd.mp4|notafolder' && fail "files left behind"
# The main window's panels warn of two fields at every start today; nothing
# else may warn.
e2e_log_clean 'Callback for advanced : _ToolTip missing|Unknown representation TextLinkField'
echo "PASS: video_record"
