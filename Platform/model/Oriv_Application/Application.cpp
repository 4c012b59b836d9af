// Filled by the application interfaces.
