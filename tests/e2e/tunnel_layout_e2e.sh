#!/usr/bin/env bash
# A tunnel laid out in the real terrovan: the test plug-in opens the shipped
# "Sample Valley" (its terrain the in-house mesh) from its tile, chooses Add
# Structure > Tunnel in the menu of Canal Road and clicks two of its
# stations where the ground stands over it; the new tunnel is in the model
# file between them, named "Tunnel <id>" in its panel. Its end grip dragged
# along the road moves its end, Undo puts it back; an end station typed in
# the grip's bar moves it too; Undo twice leaves the rows as they were, Redo
# twice brings the typed end back, and closed and opened again the model
# keeps it. The ground over the tunnel's middle stays as surveyed while the
# tunnel stands, and a click where the tunnel is drawn selects it. The
# new tunnel's portals have wing walls, and seen from its approach the start
# portal is open into its tube and walled beside its headwall. Viaduct
# Road is then given a tunnel style of a round tube (radius 6 m, lining
# 0.5 m, centre 1 m over the road) in its Properties dock and a tunnel laid
# on it from its menu: its segment is that tube, 13 m outside, and seen
# from its approach its portal is round (open at its mouth's centre,
# walled outside its circle where a box would be open). The
# script checks the plug-in's notes, the program's log line of the mode,
# and that the run logged no warning and no error.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   tunnel_layout_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin tunnel-layout-e2e zz_tunnel_layout.orivplugin.so "$@"
e2e_window_manager

MODEL="Sample Valley"
E2E_TIMEOUT=360 e2e_run TUNNEL "did not finish the tunnel layout flow"
grep -E '^(tessaly|tunnel|moved|typed|undone|redone|reopened|dragged|clicked|ground|wing|portal) ' "$OUT/status.txt"
# The plug-in checks the stations (within 0.5 m) and the rows; here its notes.
for note in 'tessaly 1' "tunnel [0-9]+ from [0-9.]+ to [0-9.]+ undo 'Undo: New tunnel'" "tunnel panel 'Tunnel 1'" 'moved tunnel from ' \
  'moved rows as laid out yes' 'undone rows as before yes' 'ground over the tunnel [0-9]' 'redone rows as typed yes' 'reopened rows as typed yes' \
  'clicked tunnel at [0-9]+,[0-9]+ selected Tunnel 1' 'wing walls [2-9]' \
  'portal mouth [0-9.]+ wing wall TunnelSegment at -?[0-9.]+' 'style typed Street/Round Tunnel' \
  'round tube radius 6 lining 0.5 centre 1 outside 13' 'round portal mouth [0-9.]+ corner TunnelSegment at -?[0-9.]+'; do
  grep -qE "^$note" "$OUT/status.txt" || fail "no note '$note'"
done
[ "$(grep -c '^moved tunnel ' "$OUT/status.txt")" -eq 2 ] || fail "the tunnel's end did not move twice"
[ "$(grep -c "^tunnel panel 'Tunnel 1'" "$OUT/status.txt")" -eq 2 ] || fail "the tunnel is not named 'Tunnel 1' when made and when clicked"
! grep -q '^ground over the tunnel cut away' "$OUT/status.txt" || fail "the ground over the tunnel was cut away"
grep -q -- "--------------------Tessaly Mode ON--------------------" "$LOG_DIR"/*.log || fail "the log does not say the mode is on"
e2e_log_clean
echo "PASS: tunnel_layout"
