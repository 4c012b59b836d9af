#!/usr/bin/env bash
# The real terrovan's proposals worked from the Proposals dock: a proposal
# added by name (a blank typed into the name is refused), a building
# deleted in it shows under Buildings > Removed of the difference tree and
# leaves the model file while "master" keeps it; a building renamed in it and
# "Select All" with "Add to tree" put a subset of the proposal under the
# explorer's Buildings, which goes with the proposal; the merge dialog offers
# the lone proposal, and after the merge "master" lacks the building too;
# the proposal, deleted after the confirmation, leaves "master" alone in the
# drop-down and in the model file.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   proposals_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin proposals-e2e zz_proposalsflow.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"

e2e_sample_model ProposalsModel --features 300 --size 500

e2e_run PROPOSALS "did not finish the proposals flow"
cat "$OUT/status.txt"
start=$(e2e_counted start)
[ -n "$start" ] && [ "$start" -gt 0 ] || fail "no buildings at the start"
grep -qx 'proposals master active master remove off' "$OUT/status.txt" \
  || fail "a new model's dock does not show master alone with Delete off"
grep -qx 'typed HarbourPlan' "$OUT/status.txt" || fail "the name did not refuse the blank"
grep -qx 'proposals master,HarbourPlan active HarbourPlan' "$OUT/status.txt" \
  || fail "the added proposal is not the active one"
[ "$(e2e_counted deleted)" = $((start - 1)) ] || fail "the deletion in the proposal did not reach the file"
grep -qx 'tree Buildings removed 1' "$OUT/status.txt" || fail "the difference tree does not list the removed building"
grep -qx 'explorer proposal subsets Building' "$OUT/status.txt" \
  || fail "the proposal's renamed building did not get its subset in the explorer"
[ "$(e2e_counted master)" = "$start" ] || fail "master lost the building the proposal deleted"
grep -qx 'merge offers HarbourPlan' "$OUT/status.txt" || fail "the merge dialog did not preselect the lone proposal"
[ "$(e2e_counted merged)" = $((start - 1)) ] || fail "the merge did not bring the deletion into master"
grep -qx 'asked Deletion of a proposal cannot be undone. Do you want to delete proposal "HarbourPlan"?' \
  "$OUT/status.txt" || fail "the deletion was not confirmed with the question"
grep -q '^proposals master active master stored ' "$OUT/status.txt" || fail "the removed proposal is still offered"
grep -qx 'explorer proposal subsets after removal 0' "$OUT/status.txt" \
  || fail "the removed proposal's subsets stay in the explorer"
stored=$(sqlite3 -readonly "$MODEL" "SELECT group_concat(name) FROM kvon_proposal") \
  || fail "the model file's proposals cannot be read"
[ "$stored" = "master" ] || fail "the model file keeps the proposals '$stored'"
[ "$(e2e_counted final)" = $((start - 1)) ] || fail "master does not keep the merged deletion"
[ "$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "Building"')" = $((start - 1)) ] \
  || fail "the file after the run does not hold master's buildings"
e2e_log_clean
echo "PASS: proposals_flow"
