// The core model API library: the core-model manager, models, selection sets, usage analytics way points.
