#!/usr/bin/env bash
# Site design in the real terrovan as a preview build runs it, without a
# second build: the general build's program starts with the preview
# channel's copy of its application library first on the loader path (our
# binaries carry RUNPATH, which LD_LIBRARY_PATH precedes), and the user's
# settings hold the preview switch "PreviewFeature_SiteDesignFeatureId" on
# (the program has no page that switches it). The test plug-in adds a right
# of way from a street's centre-line menu, extracts a project site from a
# coverage and drags a corner of that site, each step in the model file and
# undone. See plugins/SiteDesignFlowPlugin.cpp.
# Needs an X server with OpenGL (run under xvfb-run; label "display"),
# openbox and readelf; ORIV_E2E_PREVIEW_CHANNEL names the folder of the
# preview channel's library (set by CTest).
#   site_design_e2e.sh TERROVAN PLUGIN CREATE_SAMPLE_MODEL
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
e2e_display_begin site-design-e2e zz_sitedesign.orivplugin.so "$@"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
command -v readelf >/dev/null || fail "readelf is missing"
e2e_window_manager

PREVIEW=${ORIV_E2E_PREVIEW_CHANNEL:-}
[ -f "$PREVIEW/libOriv_Application.so" ] || fail "no preview channel library in '$PREVIEW'"
# With RPATH instead of RUNPATH the loader would take the general library
# and the run would test nothing of the preview channel.
dynamic=$(readelf -d "$TERROVAN") || fail "readelf cannot read the program"
echo "$dynamic" | grep -q '(RUNPATH)' || fail "the program carries no RUNPATH"
! echo "$dynamic" | grep -q '(RPATH)' || fail "the program carries an RPATH, which LD_LIBRARY_PATH does not precede"

mkdir -p "$XDG_CONFIG_HOME/Corvane"
printf '[General]\nPreviewFeature_SiteDesignFeatureId=true\n' >"$XDG_CONFIG_HOME/Corvane/Terrovan.conf"

e2e_sample_model SiteModel
sites_before=$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "ProjectSite"') || fail "the sample has no project site class"
export LD_LIBRARY_PATH="$PREVIEW${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
e2e_run SITE "did not finish the site design flow"
unset LD_LIBRARY_PATH
grep -E '^(channel|row|site|corner|menu) ' "$OUT/status.txt"
grep -q '^channel preview, site design offered$' "$OUT/status.txt" || fail "the run was no preview build offering site design"
[ "$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "RightOfWay"')" = 1 ] \
  || fail "the model file does not hold one right of way"
[ "$(sqlite3 -readonly "$MODEL" 'SELECT count(*) FROM "ProjectSite"')" = $((sites_before + 1)) ] \
  || fail "the model file does not hold the extracted project site"
[ -s "$OUT/site.png" ] || fail "no screenshot"
# A project site's storage is sized with the built-in rainfall.
e2e_log_clean 'No rainfall is chosen for the required storage: the built-in IDF curve is used\.'
echo "PASS: site_design"
