#!/usr/bin/env bash
# The sample models on a first start of the real terrovan: the program
# starts from a temporary application folder (with the samples the build
# made) and a fresh home, and the test plug-in waits for the home screen's
# sample tiles, points at each (its bar tells the model's size), opens
# "Sample Village" with its tile's Open button, waits
# for the view to draw it, turns the wheel, clicks a building and closes
# the model. The script checks the plug-in's status, that the user works in
# a copy of the sample in the user's own folders (the shipped sample stays
# as it was), and that the run logged no warning and no error.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   sample_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin sample-e2e zz_sampleflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

# This run's own copy of the samples the build made: tests running beside it
# read the build's folder with sqlite3, which leaves -wal and -shm there.
BUILT_SAMPLES="$(dirname "$(readlink -f "$TERROVAN")")/SampleModels"
rm "$APP/SampleModels" && cp -r "$BUILT_SAMPLES" "$APP/SampleModels" \
  && rm -f "$APP"/SampleModels/*-wal "$APP"/SampleModels/*-shm || fail "cannot copy the samples"
SHIPPED="$APP/SampleModels/Sample Village.sqlite"
[ -f "$SHIPPED" ] || fail "the build made no sample model at $SHIPPED"
# Every file of the shipped samples with its checksum: an installed
# application folder may be read-only, so the program writes nothing there,
# not even the -wal and -shm files that a plain reader of a WAL database
# leaves beside it.
shipped_state() {
  (cd "$APP/SampleModels" && find -L . -type f -print0 | sort -z | xargs -0 md5sum)
}
BEFORE_STATE=$(shipped_state) || fail "cannot read the shipped samples"
# Counted in a copy, as this script's own sqlite3 would leave them too.
cp "$SHIPPED" "$WORK/shipped.sqlite" || fail "cannot copy the shipped sample"
MODEL="$WORK/shipped.sqlite"
e2e_features_before

MODEL="Sample Village"
e2e_run SAMPLE

for name in "Sample Town" "Sample Village" "Sample Valley"; do
  grep -qx "sample $name" "$OUT/status.txt" || fail "no tile of the sample $name"
  # Every sample tile tells the size of its model in the bar it shows under
  # the pointer, inside the tile.
  grep -qE "^size $name \| [0-9.]+ [KMG]B\$" "$OUT/status.txt" \
    || fail "the tile of $name has no size: $(grep "^size $name " "$OUT/status.txt")"
  grep -qE "^hover $name \| [0-9.]+ [KMG]B \| [1-9][0-9]*\$" "$OUT/status.txt" \
    || fail "under the pointer the tile of $name shows no size: $(grep "^hover $name " "$OUT/status.txt")"
done
OPENED=$(sed -n 's/^opened //p' "$OUT/status.txt")
[ -n "$OPENED" ] || fail "the sample was not opened"
case "$OPENED" in
  "$HOME"/*) ;;
  *) fail "the sample was opened at $OPENED, not in the user's folders" ;;
esac
[ "$(e2e_counted opened)" = "$BEFORE" ] || fail "the opened copy holds $(e2e_counted opened) of $BEFORE features"
[ "$(sed -n 's/^drawn //p' "$OUT/status.txt")" -gt 0 ] 2>/dev/null || fail "nothing drawn"
grep -qx 'moved' "$OUT/status.txt" || fail "the wheel did not move the camera"
grep -q '^selected [1-9]' "$OUT/status.txt" || fail "the click selected nothing"
AFTER_STATE=$(shipped_state)
[ "$AFTER_STATE" = "$BEFORE_STATE" ] \
  || fail "the shipped samples changed: $(diff <(echo "$BEFORE_STATE") <(echo "$AFTER_STATE") | grep '^[<>]')"
# Home again, the sample and the user's copy of it are told apart: the
# sample's badge says so in its tooltip and in words, and its date line
# names nobody; the copy's badge names the file in the user's folders and
# its date line the user.
grep '^tile ' "$OUT/status.txt"
grep -qx "tile $MODEL | Sample model | [^|]* | Sample" "$OUT/status.txt" || fail "no tile of the sample itself, saying so"
grep -q "^tile $MODEL | Sample model | .* by " "$OUT/status.txt" && fail "the sample's tile says who changed it"
grep -qx "tile $MODEL | Local model $OPENED | .* by Me | " "$OUT/status.txt" || fail "no tile of the user's copy at $OPENED"
# The copy left its picture when it closed, and its tile shows it.
grep '^thumbnail ' "$OUT/status.txt"
grep -qx "thumbnail ${OPENED%.sqlite}.files/unversioned/Thumbnail.png | yes" "$OUT/status.txt" \
  || fail "the copy's tile does not show the thumbnail its model left: $(grep '^thumbnail ' "$OUT/status.txt")"
# Home again, every tile still tells its model's size: the samples' and
# the copy's.
grep '^home size ' "$OUT/status.txt"
[ "$(grep -c '^home size ' "$OUT/status.txt")" -ge 3 ] || fail "fewer than three tiles at home again"
grep '^home size ' "$OUT/status.txt" | grep -vE '\| [0-9.]+ [KMG]B$' && fail "tiles without their size at home again"
echo "$(grep -c '^sample ' "$OUT/status.txt") samples listed; opened a copy of $BEFORE features, $(grep '^selected ' "$OUT/status.txt")"

e2e_log_clean
echo "PASS: sample_flow"
