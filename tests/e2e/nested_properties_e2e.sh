#!/usr/bin/env bash
# Nested attributes in the real terrovan: the test plug-in makes a new model
# (UTM 33N) through the New Model dialog, drops a GeoJSON whose property
# "site" is an object holding an object and a member "plot.no", and whose
# "tags" is a list of plain values, imports it into PointOfInterest as
# a user answers the Data Source Configuration dialog, selects a well, reads
# the nested rows of the Properties dock, types a new owner into one and
# presses Update, then closes and reopens the model and reads it again (see
# plugins/NestedPropertiesFlowPlugin.cpp). The script checks what the grid
# showed, the model file and a clean log.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   nested_properties_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin nested-properties-e2e zz_nestedproperties.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

mkdir -p "$WORK/models"
MODEL="$WORK/models/NestedModel.sqlite"
E2E_SHOW="properties.png" e2e_run NESTED "did not finish the nested properties flow"
grep -E '^value ' "$OUT/status.txt"
shown() { awk -v w="$1" -v r="$2" '$1 == "value" && $2 == w && $3 == r { $1 = ""; $2 = ""; $3 = ""; sub(/^   /, ""); print }' "$OUT/status.txt"; }
[ "$(shown imported owner)" = "ExtendedAttributes+ > site+ > owner = Town" ] \
  || fail "the imported owner shows as '$(shown imported owner)'"
case "$(shown imported metres)" in "ExtendedAttributes+ > site+ > depth+ > metres = 12.5"*) ;;
  *) fail "the imported depth shows as '$(shown imported metres)'" ;; esac
# A member whose name holds a dot shows as it is, read-only.
[ "$(shown imported plot.no)" = "ExtendedAttributes+ > site+ > plot.no = 7a" ] \
  || fail "the member plot.no shows as '$(shown imported plot.no)'"
[ "$(shown imported plot-editable)" = "no" ] || fail "the member plot.no can be edited: '$(shown imported plot-editable)'"
[ "$(shown imported source)" = "wells" ] || fail "the well's data source shows as '$(shown imported source)', not wells"
[ "$(shown imported text)" = "none" ] || fail "the further attributes show as a row of JSON text"
grep -q '^value undo Undo: Edit feature properties$' "$OUT/status.txt" || fail "the edit is not one undo step"
[ "$(shown reopened owner)" = "ExtendedAttributes+ > site+ > owner = County" ] \
  || fail "after reopening the owner shows as '$(shown reopened owner)'"
[ -s "$OUT/properties.png" ] || fail "no screenshot of the dock"
stored=$(sqlite3 -readonly "$MODEL" "SELECT json_extract(ExtendedAttributes, '\$.site.owner') || ' ' || \
  (json_extract(ExtendedAttributes, '\$.site.depth.metres') = 4) FROM PointOfInterest WHERE Name = 'Well 2'") \
  || fail "cannot read the wells"
[ "$stored" = "Farm 1" ] || fail "the other well keeps '$stored', not the owner Farm at a depth of 4"
edited=$(sqlite3 -readonly "$MODEL" "SELECT json_extract(ExtendedAttributes, '\$.site.owner') FROM PointOfInterest \
  WHERE Name = 'Well 1'") || fail "cannot read the wells"
[ "$edited" = "County" ] || fail "the model file holds the owner '$edited', not County"
# A list of plain values is kept as a list; the dotted member beside the edit too.
kept=$(sqlite3 -readonly "$MODEL" "SELECT json_extract(ExtendedAttributes, '\$.tags') || ' ' || \
  json_extract(ExtendedAttributes, '\$.site.\"plot.no\"') FROM PointOfInterest WHERE Name = 'Well 1'") \
  || fail "cannot read the wells"
[ "$kept" = '["deep","old"] 7a' ] || fail "the model file keeps '$kept' of the tags and plot, not [\"deep\",\"old\"] 7a"
e2e_log_clean
echo "PASS: nested_properties"
