// The model core: the service interfaces it calls back into, and its caches.
