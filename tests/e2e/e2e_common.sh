# Shared by the end-to-end scripts (sourced): a private home for the real
# program and a temporary application folder with a test plug-in in it.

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
