#!/usr/bin/env bash
# The real terrovan records its 3-D view into video files through the export
# dialog: a sample model is made, the plug-in opens it, records 2 s at 25 fps
# of 800 x 600 to H.264 and decodes it (frames.txt), records over an earlier
# file and cancels with Escape in the progress window, and records into a
# folder that cannot be made; the message boxes it answered are in boxes.txt.
# With ORIV_E2E_VIDEO_BENCH="seconds,fps,width,height" (and
# ORIV_E2E_VIDEO_FEATURES) only the first recording is made, at that shape,
# and the time it took is printed with the load average: the benchmark.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   video_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
E2E_SHOW="frames.txt boxes.txt"
e2e_display_begin video-e2e zz_videorecord.orivplugin.so "$@"

BENCH=${ORIV_E2E_VIDEO_BENCH:-2,25,800,600}
IFS=, read -r seconds fps width height <<< "$BENCH"
frames=$(awk -v s="$seconds" -v f="$fps" 'BEGIN { n = s * f; print (n == int(n)) ? n : int(n) + 1 }')
e2e_sample_model VideoModel --features "${ORIV_E2E_VIDEO_FEATURES:-3000}" --size 1000

e2e_run VIDEO "did not record"

value() { awk -v k="$1" '$1 == k { print $2 }' "$OUT/frames.txt"; }
[ "$(value codec)" = h264 ] || fail "not H.264: $(value codec)"
[ "$(value width)" = "$width" ] && [ "$(value height)" = "$height" ] || fail "size $(value width) x $(value height)"
[ "$(value frames)" = "$frames" ] || fail "$(value frames) frames decoded, not $frames"
[ "$(value discarded)" = 0 ] || fail "the file's edit list hides $(value discarded) frames"
if [ -n "${ORIV_E2E_VIDEO_BENCH:-}" ]; then
  took=$(awk '$1 == "took" { print $2; exit }' "$OUT/status.txt")
  echo "recorded ${seconds} s at ${fps} fps, ${width} x ${height}, H.264, of $(e2e_features) features in $(awk -v t="$took" 'BEGIN { printf "%.1f", t / 1000 }') s (aim < 60 s); load average $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
# The model, not an empty picture: much of the frame is not its most common
# colour, and it is the view's own picture of that camera.
[ "$(value other_than_common_permille)" -ge 100 ] || fail "a blank frame"
[ "$(value colours)" -ge 50 ] || fail "a frame of $(value colours) colours"
[ "$(value mean_difference_x100)" -le 1200 ] || fail "the frame is not the view's picture"
echo "video.mp4: h264 $width x $height, $frames frames, $(value other_than_common_permille) per mille off the common colour, mean difference $(value mean_difference_x100)/100"

box() { awk -F '\t' -v f="$1" '$1 == f { line = $0; sub(/^[^\t]*\t/, "", line); print line }' "$OUT/boxes.txt"; }
[ "$(box video.mp4)" = "Operation Complete: The video recording is finished." ] || fail "video.mp4 told: $(box video.mp4)"
[ "$(box replaced.mp4)" = "Operation Cancelled: The video recording was cancelled." ] || fail "replaced.mp4 told: $(box replaced.mp4)"
[ "$(cat "$OUT/replaced.mp4")" = "the earlier one" ] || fail "the cancelled recording changed the file it would replace"
[ "$(box video.mp4 | wc -l)" = 1 ] || fail "more than one message"
[ "$(box blocked.mp4)" = "Export Video: The video export failed.||Details:|Cannot open video file for writing." ] || fail "the unwritable folder told: $(box blocked.mp4)"
ls "$OUT" | grep -v -x -E 'status.txt|boxes.txt|frames.txt|frame.png|view.png|video.mp4|replaced.mp4|notafolder' && fail "files left behind"
# The main window's panels warn of two fields at every start today; nothing
# else may warn.
e2e_log_clean 'Callback for advanced : _ToolTip missing|Unknown representation TextLinkField'
echo "PASS: video_record"
