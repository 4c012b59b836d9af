#!/usr/bin/env bash
# A drainage network added to a road through the road's menu in the real
# terrovan: the sample model is made, terrovan starts from a temporary
# application folder with the test plug-in, and the plug-in selects the
# component street "Harbour Avenue", right-clicks it with the edit tool and
# chooses Drainage > Add Drainage Network; it checks the rows, the pipes'
# falls and cover, the undo step, Undo and Redo, then Delete Drainage
# Network (its own undo step) and Add Drainage Network once more; then it
# draws a curbed road with the component-road tool: it comes with a network of
# its own as a step of its own; one Undo takes the network away, a second the
# road, and two Redos bring both back.
# Last it zooms on an outfall pipe's end, clicks the pipe and finds its panel
# in the property stack showing its size.
# The script checks the plug-in's notes, that the model file holds the
# network added last as often as the first, and that nothing was logged at
# warning level or above.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
# Needs openbox.
#   drainage_network_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin drainnet-e2e zz_drainagenetwork.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

e2e_sample_model NetworkModel
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Road WHERE Name = 'Harbour Avenue'")" = 1 ] \
  || fail "the sample model has no Harbour Avenue"
e2e_run DRAINNET "did not finish the drainage network flow"
grep -E '^(rows|checked|menu|drawn|end structures|outfall pipe|pipe panel) ' "$OUT/status.txt"
[ "$(grep -c '^rows ' "$OUT/status.txt")" = 4 ] \
  || fail "the network was not in the file after each add, the redo and the drawn road's undo"
grep -q '^checked [1-9]' "$OUT/status.txt" || fail "no pipe end was checked against its structure"
pipes=$(grep '^rows ' "$OUT/status.txt" | head -n 1 | awk '{print $6}')
drawn=$(grep '^drawn redone ' "$OUT/status.txt" | awk '{print $5}')
[ -n "$drawn" ] || fail "the drawn road's network was not redone"
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM Pipeline WHERE ParentGuid IS NOT NULL")" = "$((pipes + drawn))" ] \
  || fail "the model file does not hold the network added last and the drawn road's"
# The small sample has no terrain: its outfalls find no side slope and get
# their pipes only, so the file holds no end structure without a part type.
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM DrainageEndStructure WHERE PartType IS NULL OR PartType NOT BETWEEN 1 AND 3")" = 0 ] \
  || fail "the model file holds an end structure without a part type"
grep -q '^pipe panel [0-9]* mm$' "$OUT/status.txt" || fail "the clicked pipe's panel did not show its size"
# Each structure keeps the street's slopes where it stands: Harbour Avenue
# runs at 2 % between its crest and sag, and no row keeps the old fixed
# 2 % cross fall on a level grade.
sqlite3 -readonly "$MODEL" "SELECT 'structure slopes', round(LongitudinalSlope, 4), round(CrossSlope, 4), count(*)
  FROM PipeConnector WHERE ParentGuid IS NOT NULL GROUP BY 2, 3"
[ "$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM PipeConnector
  WHERE ParentGuid IS NOT NULL AND abs(abs(LongitudinalSlope) - 0.02) < 0.0005")" -gt 0 ] \
  || fail "no structure keeps the street's 2 % grade"
[ -s "$OUT/network.png" ] || fail "no screenshot"
# Drawing a component road logs these, as in the roads test.
e2e_log_clean 'The draw configurator offers no layout action this controller has|\[Warning\] Style "\{'
echo "PASS: drainage_network"
