#!/usr/bin/env bash
# Files that do not open, tried from a model that is open, in the real
# terrovan under a window manager: the test plug-in opens the shipped
# "Sample Village" from its tile, then opens a text file and a damaged copy
# of the sample with Ctrl+O and the path typed into the file chooser. The
# script checks that each message says which case it is and that the sample
# stays open after each, and that the log names both failures and nothing
# else.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   open_failures_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin openfail-e2e zz_openfailures.orivplugin.so "$@"
e2e_window_manager

SHIPPED="$APP/SampleModels/Sample Village.sqlite"
[ -f "$SHIPPED" ] || fail "the build made no sample model"
mkdir -p "$WORK/files"
NOTES="$WORK/files/notes.txt"
printf 'a shopping list, not a model\n' >"$NOTES"
# A copy of the sample whose schema page is overwritten, as a failing disk
# leaves a file.
DAMAGED="$WORK/files/Damaged.sqlite"
cp "$SHIPPED" "$DAMAGED" || fail "cannot copy the sample"
printf '\377\377\377\377\377\377\377\377\377\377\377\377' |
  dd of="$DAMAGED" bs=1 seek=100 conv=notrunc status=none || fail "cannot damage the copy"

MODEL="Sample Village"
ORIV_E2E_OPENFAIL_FILES="$NOTES:$DAMAGED" e2e_run OPENFAIL "did not try both files"
cat "$OUT/status.txt"

message() { awk -F'\t' -v f="$1" '$1 == "message" && $2 == f { print $3 }' "$OUT/status.txt"; }
shown() { awk -F'\t' -v f="$1" '$1 == "shown" && $2 == f { print $3 }' "$OUT/status.txt"; }
message notes.txt | grep -q 'cannot open the database file' || fail "no message for the text file"
message notes.txt | grep -q 'The file "notes.txt" is not a model' || fail "the text file's message does not say it is no model"
message Damaged.sqlite | grep -q 'The model file "Damaged.sqlite" is damaged' || fail "the damaged model's message does not say it is damaged"
message Damaged.sqlite | grep -q 'is not a model' && fail "the damaged model is called no model"
for f in notes.txt Damaged.sqlite; do
  case "$(shown "$f")" in
    *" - Sample Village") ;;
    *) fail "after $f the window shows '$(shown "$f")', not the sample" ;;
  esac
done

# The log names what could not be read; nothing else warns.
grep -q 'is not a model database' "$LOG_DIR"/*.log || fail "the log does not name the text file"
grep -q 'database disk image is malformed' "$LOG_DIR"/*.log || fail "the log does not name the damage"
e2e_log_clean 'is not a model database|database disk image is malformed|file is not a database|Opening Document Failed'
echo "PASS: open_failures"
