// The graphics context of the 3-D view.
