#!/usr/bin/env bash
# The model's rainfall curves through the real terrovan: on a first start,
# under a window manager, the test plug-in opens the shipped "Sample
# Village" from its tile, chooses Drainage > Design > Rainfall... with the
# mouse, sees the built-in curve as the model's default, adds an equation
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

[ -f "$APP/SampleModels/Sample Village.sqlite" ] || fail "the build made no sample model"
MODEL="Sample Village"
e2e_run RAINFALL "did not go through the rainfall dialog"

status="$OUT/status.txt"
has() { grep -qxF "$1" "$status" || fail "the dialog did not show: $1"; }
T=$'\t'
has "item${T}opened${T}Built-in IDF curve (default)"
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

e2e_log_clean
echo "PASS: rainfall_flow"
