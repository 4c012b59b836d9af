#!/usr/bin/env bash
# The model's rainfall curves through the real terrovan, with a drainage
# design standard of the 1/100 storm: on a first start,
# under a window manager, the test plug-in opens the shipped "Sample
# Village" from its tile, chooses Drainage > Design > Rainfall... with the
# mouse, sees the built-in curve as the model's default and read-only and
# the design return period 1/100, finds an inlet with the search over the
# view and reads its intensity (the curve's at 1/100), adds an equation
# rainfall by typing into the dialog (a bad equation shows its message, a
# good one takes its parameters and their values), makes it the model's
# default and saves, closes the dialog and the model, and opens both again.
# The script checks what the dialog showed, the rainfall item and the
# model's settings in the model's files, the save's undo step, and a clean
# log.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   rainfall_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin rainfall-e2e zz_rainfallflow.orivplugin.so "$@"
e2e_window_manager

# The application's drainage design standard asks for the 1/100 storm: the
# folder's resources are a real copy of the shipped ones, its table ARI at 100.
rm "$APP/Resources" && cp -rL "$(dirname "$(readlink -f "$TERROVAN")")/Resources" "$APP/Resources" \
  || fail "cannot copy the application's resources"
python3 - "$APP/Resources/Standards/Drainage/InletAnalysis.template" <<'PY' || fail "cannot set the design return period"
import json
import sys
path = sys.argv[1]
rule = json.load(open(path, encoding="utf-8"))
assert rule["tables"]["ARI"] == [{"then": {"ari": 10}}], rule["tables"]["ARI"]
rule["tables"]["ARI"] = [{"then": {"ari": 100}}]
json.dump(rule, open(path, "w", encoding="utf-8"), indent=2)
PY

[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Village"
e2e_run RAINFALL "did not go through the rainfall dialog"

status="$OUT/status.txt"
has() { grep -qxF "$1" "$status" || fail "the dialog did not show: $1"; }
T=$'\t'
has "item${T}opened${T}Built-in IDF curve (default)"
has "readonly${T}The built-in curve is read-only: copy it to edit."
has "message${T}builtin${T}The built-in curve is read-only: copy it to edit."
has "design${T}opened${T}1/100, from the drainage design standard"
has "design${T}saved${T}1/100, from the drainage design standard (this rainfall has no values for it: the analyses find no intensity)"
has "message${T}bad${T}The equation cannot be evaluated."
has "message${T}good${T}"
has "columns${T}B,D,E"
has "item${T}saved${T}Built-in IDF curve"
has "item${T}saved${T}Harbour Storm (default)"
has "item${T}reopened${T}Built-in IDF curve"
has "item${T}reopened${T}Harbour Storm (default)"
has "shown${T}Harbour Storm${T}B/(D+TOC)^E"
has "undo${T}Undo: Add rainfall"

file=$(awk -F'\t' '$1 == "model" { print $2 }' "$status")
[ -f "$file" ] || fail "no model file noted"
files="${file%.sqlite}.files"
python3 - "$files" <<'PY' || fail "the model's files do not hold the rainfall and its default"
import json
import sys
files = sys.argv[1]
settings = json.load(open(files + "/ModelSettings.json", encoding="utf-8"))
assert settings.get("DefaultRainfallID") == "IDF/Harbour Storm", settings
item = json.load(open(files + "/content/Rules/DrainageDesign/Rainfall/IDF/Harbour Storm.PraxItem", encoding="utf-8"))
assert item["RainfallID"] == "IDF/Harbour Storm", item["RainfallID"]
data = item["EmbeddedData"]["Data"]
assert data["EquationForm"] == "B/(D+TOC)^E", data
rows = [(r["ReturnPeriod"], r["Params"]) for r in data["ParamTable"]]
assert rows == [(10, {"B": 73, "D": 10.5, "E": 0.84})], rows
print("rainfall item and default stored:", rows)
PY

# The inlet's intensity is the built-in curve's at 1/100 for its time of
# concentration t: i = 101 / (12 + t)^0.81 in/h (the curve's B, D and E).
python3 - "$status" <<'PY' || fail "the inlet's analysis does not follow the design return period"
import re
import sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1], encoding="utf-8") if l.startswith("inlet\t")]
assert len(rows) == 1, rows
toc = float(re.match(r"[0-9.]+", rows[0][1]).group())
shown = re.match(r"([0-9.]+)\s*(\S*)", rows[0][2])
value, unit = float(shown.group(1)), shown.group(2)
expected = 101.0 / (12.0 + toc) ** 0.81 * (25.4 if unit.startswith("mm") else 1.0)
print("inlet: time of concentration %.2f min, intensity shown %s, 1/100 by hand %.2f %s"
      % (toc, rows[0][2], expected, unit))
assert abs(value - expected) <= 0.01 * expected, (value, expected)
PY

# Made the default, the new curve has no 1/100 row: the analyses say so.
e2e_log_clean 'Rainfall IDF/Harbour Storm has no return period of 100 years'
echo "PASS: rainfall_flow"
