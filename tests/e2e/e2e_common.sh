# Shared by the end-to-end scripts (sourced): a private home for the real
# program, a temporary application folder with a test plug-in in it, the
# sample model, the run, and the checks the display tests have in common.

# Makes $WORK (removed on exit, kept when ORIV_E2E_KEEP is set, to look at
# its screenshots and logs), a private home with its XDG folders, and sets
# LOG_DIR to where the program writes its log. $1 names the work folder.
e2e_begin() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/terrovan-$1-XXXXXX")
  if [ -n "${ORIV_E2E_KEEP:-}" ]; then
    echo "work folder kept: $WORK"
  else
    trap 'rm -rf "$WORK"' EXIT
  fi
  export HOME="$WORK/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/tmp"
  mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  LOG_DIR="$XDG_DATA_HOME/Corvane/Corvane Terrovan/logs"
}

# The application folder $APP: the program $TERROVAN itself is copied (it
# finds its folder from its own path), everything else beside it is linked,
# and the plug-in $1 is copied in as $2. Calls the script's fail on error.
e2e_app_folder() {
  local bin entry
  bin=$(dirname "$(readlink -f "$TERROVAN")")
  APP="$WORK/app"
  mkdir -p "$APP"
  for entry in "$bin"/* "$bin"/.[!.]*; do
    [ -e "$entry" ] || continue
    [ "$(basename "$entry")" = "$(basename "$TERROVAN")" ] && continue
    ln -s "$entry" "$APP/"
  done
  cp "$TERROVAN" "$APP/" || fail "cannot copy the program"
  cp "$1" "$APP/$2" || fail "cannot copy the plug-in"
}

# The start of a display test, run as `SCRIPT TERROVAN PLUGIN
# CREATE_SAMPLE_MODEL`: $1 names the work folder, $2 the plug-in's file name
# in the application folder, the rest are the script's own arguments. Sets
# TERROVAN, PLUGIN, CREATE, OUT (the plug-in's output folder) and APP.
e2e_display_begin() {
  local name=$1 plugin_name=$2
  TERROVAN=$3 PLUGIN=$4 CREATE=$5
  e2e_begin "$name"
  OUT="$WORK/out"
  [ -n "${DISPLAY:-}" ] || fail "no X server: run under xvfb-run"
  e2e_app_folder "$PLUGIN" "$plugin_name"
}

# A window manager on the display, as a user's session has: it places,
# stacks, focuses and decorates the windows. It ends with the script.
e2e_window_manager() {
  command -v openbox >/dev/null || fail "openbox is missing"
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  E2E_WM=$!
  trap 'kill "$E2E_WM" 2>/dev/null; [ -n "${ORIV_E2E_KEEP:-}" ] || rm -rf "$WORK"' EXIT
}

# Ends the test: what the plug-in wrote (status.txt and the files in $OUT
# that E2E_SHOW names) and the end of the program's log, then exit 1.
fail() {
  local f
  echo "FAIL: $*" >&2
  for f in status.txt ${E2E_SHOW:-}; do
    [ -f "$OUT/$f" ] && { echo "--- $f" >&2; head -c 20000 "$OUT/$f" >&2; }
  done
  for f in "$LOG_DIR"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; tail -n 60 "$f" >&2; }; done
  exit 1
}

# A sample model named $1 in $WORK/models (the rest are the maker's
# options); sets MODEL to its file.
e2e_sample_model() {
  "$CREATE" "$WORK/models" "$@" || fail "no sample model"
  MODEL=$(ls "$WORK"/models/"$1"*.sqlite 2>/dev/null | head -n 1)
  [ -n "$MODEL" ] || fail "the sample model file is missing"
}

# The features in the model file: the rows of its feature tables (names
# quoted as identifiers).
e2e_features() {
  local total=0 table n
  while IFS= read -r table; do
    n=$(sqlite3 -readonly "$MODEL" "SELECT count(*) FROM \"${table//\"/\"\"}\"") || return 1
    total=$((total + n))
  done < <(sqlite3 -readonly "$MODEL" "SELECT table_name FROM gpkg_contents WHERE data_type = 'features'")
  echo "$total"
}

# BEFORE: the features in the model file before the run.
e2e_features_before() {
  BEFORE=$(e2e_features) || fail "cannot count the features"
  [ "$BEFORE" -gt 0 ] || fail "the sample model has no features"
}

# The model file holds as many features after the run as before it.
e2e_features_kept() {
  local after
  after=$(e2e_features) || fail "cannot count the features after the run"
  [ "$after" = "$BEFORE" ] || fail "the model file holds $after of $BEFORE features after the run"
}

# The program from $APP, with the plug-in's variables ORIV_E2E_<$1>_MODEL
# and ORIV_E2E_<$1>_OUT set to $MODEL and $OUT; it must end well with "ok"
# in the plug-in's status ($2: what the plug-in did not do otherwise);
# E2E_TIMEOUT: the seconds it may take (170).
e2e_run() {
  local status
  mkdir -p "$OUT"
  env "ORIV_E2E_$1_MODEL=$MODEL" "ORIV_E2E_$1_OUT=$OUT" QT_QPA_PLATFORM=xcb \
    timeout -k 5 "${E2E_TIMEOUT:-170}" "$APP/$(basename "$TERROVAN")" -NO_DIALOGS; status=$?
  [ $status -eq 0 ] || fail "terrovan ended with status $status"
  grep -q '^ok ' "$OUT/status.txt" 2>/dev/null || fail "the plug-in ${2:-did not finish the flow}"
}

# The count the plug-in noted for the step $1 ("count <step> <n>").
e2e_counted() {
  awk -v s="$1" '$1 == "count" { line = $0; sub(/^count /, "", line); sub(/ [0-9]+$/, "", line); if (line == s) print $NF }' "$OUT/status.txt"
}

# A log was written and holds nothing at warning level or above: a normal
# run has nothing to warn the user of.
e2e_log_clean() {
  local found
  ls "$LOG_DIR"/*.log >/dev/null 2>&1 || fail "no log written"
  # $1: an extended pattern of the warnings that the flow itself causes.
  found=$(grep -H -E '\[(Warning|Error|Fatal)\]' "$LOG_DIR"/*.log | grep -v -E "${1:-^$}")
  if [ -n "$found" ]; then
    echo "$found" >&2
    fail "warnings or errors in the log"
  fi
}
