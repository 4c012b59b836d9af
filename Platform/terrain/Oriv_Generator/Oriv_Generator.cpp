// The model generator and its tile-cache updater.
