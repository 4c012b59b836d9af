#!/usr/bin/env bash
# A transportation unit's leader made from the edit menu in the real
# terrovan: the test plug-in makes a new model through the New Model dialog,
# draws two parallel railways, combines them into a unit from the edit
# tool's menu, picks the track that does not lead as a part of its unit with
# a second click and chooses Make Leader, then Separate Features (no unit and
# no leader record left), Undo (unit and leader back) and Undo again. The
# script checks the notes, the model file after the run (one unit of two, no
# leader named after the last Undo) and that nothing was logged at warning
# level or above.
# See plugins/UnitLeaderFlowPlugin.cpp.
# Needs an X server with OpenGL (run under xvfb-run; label "display") and
# openbox.
#   unit_leader_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin unit-leader-e2e zz_unitleader.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
e2e_window_manager

mkdir -p "$WORK/models"
MODEL="$WORK/models/LeaderModel.sqlite"
e2e_run LEADER "did not finish the unit leader flow"
grep -E '^(unit|part|leader|separated|menu) ' "$OUT/status.txt"
for step in "unit members 2 " "part of " "leader " "separated members 0 leader records 0" \
            "separated after Undo members 2 leader " "leader after Undo none, members 2"; do
  grep -q "^$step" "$OUT/status.txt" || fail "no note '$step'"
done
grep -q '^menu .*Make Leader' "$OUT/status.txt" || fail "the track's menu did not offer Make Leader"
grep -q '^menu .*Separate Features' "$OUT/status.txt" || fail "the track's menu did not offer Separate Features"
[ -s "$OUT/leader.png" ] || fail "no screenshot leader.png"
members=$(sqlite3 -readonly "$MODEL" \
  'SELECT count(*) FROM "Railway" WHERE "TransportationUnitName" IS NOT NULL') || fail "the model file has no railway table"
[ "$members" = "2" ] || fail "the file holds $members unit members"
leaders=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM kvon_meta WHERE key LIKE 'TransportationUnitLeader/%'")
[ "$leaders" = "0" ] || fail "the file still names a leader after Undo"
e2e_log_clean
echo "PASS: unit_leader"
