#!/usr/bin/env bash
# Application Options in the real terrovan: a sample model is made, terrovan
# starts from a temporary application folder with the test plug-in, which
# selects a building, sets the length unit to feet, the quality preset and
# inverted navigation buttons, and presses OK; the building's height then
# reads in feet. A restart shows the same choices in the dialog, and the
# user settings and the units file hold them.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   preferences_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin preferences-e2e zz_preferencesflow.orivplugin.so "$@"

e2e_sample_model PrefsModel --features 20 --size 300

E2E_SHOW="" ORIV_E2E_PREFS_PHASE=1 e2e_run PREFS "did not set the preferences"
noted() { awk -v k="$1" '$1 == "value" && $2 == k { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$OUT/status.txt"; }
grep '^value ' "$OUT/status.txt"
case "$(noted before-height)" in *" m") ;; *) fail "the height did not read in metres first: '$(noted before-height)'" ;; esac
case "$(noted after-height)" in *" '") ;; *) fail "the height does not read in feet: '$(noted after-height)'" ;; esac
[ $(( $(noted after-navflags) & 2 )) -eq 2 ] || fail "the navigation buttons are not inverted: $(noted after-navflags)"
[ "$(noted after-preset)" = 1 ] || fail "the quality preset is not current: $(noted after-preset)"
# Only the locale folders beside the program are offered, and only en-US ships.
[ "$(noted languages)" = "English=en-US" ] || fail "the languages offered are '$(noted languages)'"
for i in 0 1 2 3 4 5 6; do [ -s "$OUT/page-$i.png" ] || fail "no screenshot of page $i"; done

settings=$(grep -rl 'CurrentPerfMode' "$XDG_CONFIG_HOME" | head -n 1)
[ -n "$settings" ] || fail "no user settings file holds the preset"
grep -q '^CurrentPerfMode=1' "$settings" || fail "the settings file does not hold the quality preset"
grep -q '^InvertButtons=true' "$settings" || fail "the settings file does not hold the inverted buttons"
units=$(find "$XDG_DATA_HOME" -name DisplayUnitsSettings.json | head -n 1)
[ -n "$units" ] || fail "no units file written"
python3 - "$units" <<'PY' || fail "the units file does not hold feet for lengths"
import json, sys
doc = json.load(open(sys.argv[1]))
active = [c for c in doc["UnitCulture"] if c["Active"]][0]
assert active["Name"] == "Imperial", active["Name"]
length = [t for d in active["Domain"] for t in d["UnitType"] if t["Name"] == "Length / Distance"][0]
assert [u["Unit"] for u in length["Units"] if u["Active"]] == ["Foot"], length
PY

rm -f "$OUT/status.txt"
ORIV_E2E_PREFS_PHASE=2 e2e_run PREFS "did not read the preferences back"
grep '^value ' "$OUT/status.txt"
[ "$(noted restart-length)" = Foot ] || fail "after a restart the length unit is '$(noted restart-length)'"
[ "$(noted restart-preset)" = 1 ] || fail "after a restart the preset is '$(noted restart-preset)'"
[ "$(noted restart-invert)" = 1 ] || fail "after a restart the buttons are not inverted: '$(noted restart-invert)'"
e2e_log_clean
echo "PASS: preferences_flow"
