#!/usr/bin/env bash
# Runs the built terrovan with a private home and checks what it wrote.
#   terrovan_e2e.sh TERROVAN PROJECT_VERSION CASE
# CASE: script_args | ui_panel | ui_samples | failing_script | single_instance | first_launch | restart | crash_report
#       | no_heavy_libraries
set -uo pipefail

TERROVAN=$1
PROJECT_VERSION=$2
CASE=$3

WORK=$(mktemp -d "${TMPDIR:-/tmp}/terrovan-e2e-XXXXXX")
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# A private home and temporary folder: the settings, the log and the
# single-instance segment (keyed below the temporary folder) are this test's.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/tmp"
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

LOG_DIR="$XDG_DATA_HOME/Corvane/Corvane Terrovan/logs"
SETTINGS="$XDG_CONFIG_HOME/Corvane/Terrovan.conf"
IFS=. read -r V_MAJOR V_MINOR V_PATCH V_TWEAK <<<"$PROJECT_VERSION"
LONG_VERSION="$V_MAJOR.$V_MINOR.${V_PATCH:-0}.${V_TWEAK:-0}"

fail() { echo "FAIL: $*" >&2; for f in "$LOG_DIR"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done; exit 1; }

# All log files of the runs so far, as one text.
logs() { cat "$LOG_DIR"/*.log 2>/dev/null; }

# Waits up to $2 seconds for the command $1 to succeed.
wait_until() {
  local deadline=$((SECONDS + $2))
  while ! eval "$1"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

run() { timeout -k 5 120 "$TERROVAN" "$@"; }

# Ends a running instance the hard way, then starts and ends one normally:
# the normal run takes over the segment the killed one left and removes it.
kill_and_recover() {
  kill -9 "$1"; wait "$1" 2>/dev/null
  wait_until "! kill -0 $1 2>/dev/null" 60 || fail "process $1 did not end"
  printf 'application.AppExit();\n' >"$WORK/recover.js"
  run -NO_DIALOGS -script "$WORK/recover.js" || fail "no normal run after a killed instance"
}

case "$CASE" in
script_args)
  printf 'print(args.length);\napplication.AppExit();\n' >"$WORK/t.js"
  run -NO_DIALOGS -script "$WORK/t.js" a b; status=$?
  [ $status -eq 0 ] || fail "exit status $status, expected 0"
  logs | grep -Eq '\[Info\] 2( |$)' || fail "no level-3 line \"2\" in the log"
  # The roads plug-in ships beside the program and starts without a complaint.
  [ -f "$(dirname "$TERROVAN")/Oriv_RoadsHighwaysUi.orivplugin.so" ] || fail "no roads plug-in beside the program"
  logs | grep -q 'Loaded plugin: .*/Oriv_RoadsHighwaysUi\.orivplugin\.so' || fail "the roads plug-in was not loaded"
  ! logs | grep -Eq 'Failed to (find entry point for|load|register|initialize) plugin' || fail "a plug-in failed"
  ;;

ui_panel)
  # A script builds a panel from the UI platform's objects and reads a value back.
  cat >"$WORK/panel.js" <<'JS'
var panel = new Panel();
var section = panel.addSection();
var row = section.addLayout();
var widget = section.addWidget('EditableText');
widget.set('text', 'e2e value');
print('e2e panel ' + panel.get('title') + ': ' + widget.get('text') + ', ' + (row !== null));
application.AppExit();
JS
  run -NO_DIALOGS -script "$WORK/panel.js"; status=$?
  [ $status -eq 0 ] || fail "exit status $status, expected 0"
  logs | grep -q 'e2e panel Panel: e2e value, true' || fail "the script did not read the widget's value back"
  ;;

ui_samples)
  # Every control's demonstration instance is filed under its class name in
  # the shipped library, so a script can place one by name; three controls have none.
  cat >"$WORK/samples.js" <<'JS'
var expected = [
  ['LabeledSpinBox', 'suffix', ' worms/ft2'], ['LabeledDoubleSpinBox', 'suffix', 'hl'],
  ['LabeledDateEdit', 'date', '1997-07-16T19:20:30.45+01:00'], ['LabeledEditableTextLink', 'linkbuttontitle', 'Link'],
  ['LabeledEditableTextLink', 'postfix', 'mm'], ['LabeledFourHeaders', 'P2', '2%'],
  ['ImageListView', 'noimage_tooltip', ''], ['StylePreviewControl', 'value', 'avoidance_ares'],
  ['Button', 'text', 'Click Me'], ['PushButton', 'buttonText', 'Click Me', true],
  ['LinkButton', 'linkValue', 'Trick Or Treat'], ['LabeledLinkButton', 'linkText', 'Click me'],
  ['LabeledToggleButton', 'title', 'Volcanic activity'], ['LabeledSlider', 'title', 'Number of petals'],
  ['NavigateBar', 'selectedRightItemKey', 'Tres'], ['SlideMenu', 'tooltip', 'View Menu']
];
// Scripts read texts only; these samples hold none, so they need only exist.
var present = ['SpinBox', 'LabeledToggles', 'SearchComboBox', 'ToggleButton', 'Slider'];
var panel = new Panel();
var section = panel.addSection();
var wrong = [];
for (var i = 0; i < expected.length; ++i) {
  var widget = section.addWidget(expected[i][0]);
  var got = widget === null ? '(no sample)' : String(widget.get(expected[i][1]));
  // The push button's caption carries the padding of its bold look.
  if (expected[i][3])
    got = got.replace(/^ +| +$/g, '');
  if (got !== expected[i][2])
    wrong.push(expected[i][0] + '.' + expected[i][1] + '=' + got);
}
for (var j = 0; j < present.length; ++j) {
  if (section.addWidget(present[j]) === null)
    wrong.push(present[j] + ' has no sample');
}
var none = ['SearchBox', 'DoubleSpinBox', 'MessageBarWithTimer'];
for (var k = 0; k < none.length; ++k) {
  if (section.addWidget(none[k]) !== null)
    wrong.push(none[k] + ' has a sample');
}
print(wrong.length === 0 ? 'e2e samples: ' + expected.length + ' as filed' : 'e2e samples wrong: ' + wrong.join(', '));
application.AppExit();
JS
  run -NO_DIALOGS -script "$WORK/samples.js"; status=$?
  [ $status -eq 0 ] || fail "exit status $status, expected 0"
  logs | grep -q 'e2e samples: 16 as filed' || fail "the samples are not filed as the controls give them: $(logs | grep -o 'e2e samples wrong: .*')"
  ;;

failing_script)
  printf 'function failsOnPurpose() { throw new Error("e2e first script failed"); }\nfailsOnPurpose();\n' >"$WORK/bad.js"
  printf 'print("e2e second script ran");\napplication.AppExit();\n' >"$WORK/good.js"
  run -NO_DIALOGS -script "$WORK/bad.js" -script "$WORK/good.js"; status=$?
  [ $status -ne 0 ] || fail "exit status 0 after a failed script"
  logs | grep -q '\[Error\] .*e2e first script failed' || fail "no level-5 line with the exception text"
  ! logs | grep -q 'e2e second script ran' || fail "the second script ran"
  ;;

single_instance)
  "$TERROVAN" -NO_DIALOGS & first=$!; PIDS+=("$first")
  wait_until 'logs | grep -q "KvonApplication: Initialized!"' 60 || fail "the first instance did not start"
  run -NO_DIALOGS; status=$?
  [ $status -eq 0 ] || fail "the second start ended with status $status"
  kill -0 "$first" 2>/dev/null || fail "the first instance is gone"
  logs | grep -q 'another instance is already running => bringing it to front' || fail "the second start did not find the first"
  wait_until 'logs | grep -q "bringing running instance to front"' 60 || fail "the first instance was not brought to front"

  # A crashed first instance leaves its segment behind; the next start runs.
  kill -9 "$first"; wait "$first" 2>/dev/null
  rm -f "$LOG_DIR"/*.log
  "$TERROVAN" -NO_DIALOGS & third=$!; PIDS+=("$third")
  wait_until 'logs | grep -q "KvonApplication: Initialized!"' 60 || fail "no start after the first instance was killed"
  kill -0 "$third" 2>/dev/null || fail "the new instance did not keep running"
  kill_and_recover "$third"
  ;;

first_launch)
  # A run with scripts leaves the first-launch state alone.
  printf 'application.AppExit();\n' >"$WORK/quit.js"
  run -NO_DIALOGS -script "$WORK/quit.js"; status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  ! grep -qs '^FirstLaunch=' "$SETTINGS" || fail "FirstLaunch written by a run with scripts"

  # A plain run on fresh settings stores this version.
  "$TERROVAN" -NO_DIALOGS & plain=$!; PIDS+=("$plain")
  wait_until "grep -qs '^FirstLaunch=$LONG_VERSION\$' \"$SETTINGS\"" 60 || fail "FirstLaunch=$LONG_VERSION not written to $SETTINGS"
  kill_and_recover "$plain"
  ;;

restart)
  # An ended session restarts the program: the new process must not find
  # this one's instance, and must not run the scripts again.
  printf 'print("e2e script run");\napplication.onSessionExpired();\n' >"$WORK/restart.js"
  run -NO_DIALOGS -script "$WORK/restart.js"; status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  wait_until '[ "$(logs | grep -c "KvonApplication: Initialized!")" -ge 2 ]' 60 || fail "the program did not start again"
  # The new process is no child of this script: find it by its program and
  # this test's home.
  restarted=""
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/exe" 2>/dev/null)" = "$(readlink -f "$TERROVAN")" ] || continue
    tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qx "HOME=$HOME" && restarted=${proc#/proc/}
  done
  [ -n "$restarted" ] || fail "the restarted process is not running"
  PIDS+=("$restarted")
  [ "$(logs | grep -c 'e2e script run')" -eq 1 ] || fail "the restarted program ran the script again"
  ! logs | grep -q 'another instance is already running' || fail "the restarted program found the old instance"
  tr '\0' ' ' <"/proc/$restarted/cmdline" | grep -q -- '-NO_DIALOGS' || fail "the restart lost its switches"
  kill_and_recover "$restarted"
  ;;

crash_report)
  # The program catches a fatal signal from its start on; the next start
  # counts the crash and writes the report beside the log folder.
  CRASH_DIR="$XDG_DATA_HOME/Corvane/Corvane Terrovan/CrashReports"
  "$TERROVAN" -NO_DIALOGS & crashed=$!; PIDS+=("$crashed")
  wait_until 'logs | grep -q "KvonApplication: Initialized!"' 60 || fail "the program did not start"
  kill -ABRT "$crashed"; wait "$crashed" 2>/dev/null
  [ -s "$CRASH_DIR/pending.crash" ] || fail "no crash marker in $CRASH_DIR"
  printf 'application.AppExit();\n' >"$WORK/after.js"
  run -NO_DIALOGS -script "$WORK/after.js" || fail "no normal run after the crash"
  ls "$CRASH_DIR"/Terrovan_crash_*.xml >/dev/null 2>&1 || fail "no crash report in $CRASH_DIR"
  grep -qs 'CrashCount=1$' "$SETTINGS" || fail "the crash was not counted"
  logs | grep -q 'the previous session crashed' || fail "no log line about the crash"
  ;;

no_heavy_libraries)
  # A script that does nothing: start-up maps neither the web engine nor
  # FFmpeg nor GDAL nor GEOS nor Assimp, nor the libraries of the 3-D mouse,
  # formulas, compressed textures, style archives, the parametric workers'
  # sockets and the script debugger, which come in with their first feature.
  # The loader's own list of the files it opened, the program's and its
  # children's.
  printf 'application.AppExit();\n' >"$WORK/noop.js"
  LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/ld" run -NO_DIALOGS -script "$WORK/noop.js"; status=$?
  [ $status -eq 0 ] || fail "exit status $status, expected 0"
  cat "$WORK"/ld.* >"$WORK/loaded.txt" 2>/dev/null
  grep -q 'file=[^ ]*libOriv_Framework\.so' "$WORK/loaded.txt" || fail "the loader listed no libraries"
  later='libQt5WebEngine|libOriv_WebEngine|libavcodec|libavformat|libOriv_VideoEncoding|libgdal|libOriv_GdalFiles'
  later+='|libgeos|libOriv_GeosGeometry|libassimp|libdraco|libOriv_AssimpFiles|libspnav|libOriv_SpaceNavClient'
  later+='|libmuparser|libgomp|libOriv_FormulaParser|libsquish|libOriv_SquishImages|libzip\.|libOriv_StyleZip'
  later+='|libQt5Network|libOriv_WorkerSockets|libQt5ScriptTools|libOriv_ScriptDebugging'
  heavy=$(grep -oE "file=[^ ]*($later)[^ ]*" "$WORK/loaded.txt" | sort -u)
  [ -z "$heavy" ] || fail "start-up loaded a library of a later feature: $heavy"
  # PROJ comes in through its own loaded library, so that it and the
  # thirty-odd libraries it needs stay out of the scope that every other
  # lookup walks.
  grep -q 'file=libproj\.so[^ ]* \[0\];  needed by [^ ]*/libOriv_ProjGeodesy\.so' "$WORK/loaded.txt" ||
    fail "the coordinate-system library did not load PROJ"
  linked=$(grep -E 'file=libproj\.so[^ ]* \[0\];  needed by' "$WORK/loaded.txt" | grep -v 'libOriv_ProjGeodesy\.so' || true)
  [ -z "$linked" ] || fail "PROJ is linked with the program: $linked"
  # The libraries are there for the first web page, video, outside file,
  # plan geometry operation, 3-D model file, 3-D mouse, formula, compressed
  # texture, style archive, worker exchange and debugged script.
  for lib in libOriv_WebEngine.so libOriv_VideoEncoding.so libOriv_GdalFiles.so libOriv_GeosGeometry.so libOriv_ProjGeodesy.so \
             libOriv_AssimpFiles.so libOriv_SpaceNavClient.so libOriv_FormulaParser.so libOriv_SquishImages.so \
             libOriv_StyleZip.so libOriv_WorkerSockets.so libOriv_ScriptDebugging.so; do
    [ -f "$(dirname "$TERROVAN")/$lib" ] || fail "no $lib beside the program"
  done
  ;;

*)
  echo "unknown case $CASE" >&2
  exit 2
  ;;
esac
echo "PASS: $CASE"
