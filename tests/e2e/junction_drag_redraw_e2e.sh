#!/usr/bin/env bash
# A PI drag of a design road with junctions redraws only the tiles it
# changes, and they draw what a full redraw draws, in the real terrovan: the
# junction drag benchmark's plug-in makes a new model through the New Model
# dialog, draws a 5 km road of 20 PIs and four roads across it, drags a PI
# beside a junction with the edit tool, then draws the whole model again
# from scratch and compares every layer's tiles (vertices, triangles,
# colours, features, coarser levels). The script checks its note.
# Needs an X server with OpenGL (run under xvfb-run; label "display").
#   junction_drag_redraw_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin junction-drag-redraw-e2e zz_dragbench.orivplugin.so "$@"
mkdir -p "$WORK/models"
MODEL="$WORK/models/DragBench.sqlite"
E2E_TIMEOUT=300 e2e_run DRAGBENCH "did not finish the junction drag"
grep -E '^(bench junctions|bench junction centres|redraw) ' "$OUT/status.txt"
grep -Eq '^redraw same [0-9]+ layers [0-9]+ tiles [1-9][0-9]* triangles' "$OUT/status.txt" \
  || fail "no note that the drag's tiles equal a full redraw"
echo "PASS: junction_drag_redraw"
