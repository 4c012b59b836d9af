#pragma once

// The framework's entries in the process-wide registries, made when the
// application is constructed and taken back when it goes: the model-core
// services, the road-model and structure factories, the consent presenter,
// the preview features and the session modules of the user, model and
// application sessions (a refused module registration leaves that module
// absent). Main thread only.

namespace kvon {

class KvonApplication;

class KvonAppRegistrations {
public:
    explicit KvonAppRegistrations(KvonApplication& app)
        : m_app(app)
    {
    }

    // The framework's services, which the model core and the water and
    // bridge libraries look up by type; then everything else: providers,
    // the preview-feature manager and the session-module factories.
    void registerServices();
    void registerModules();
    // Every entry the two made, and the session modules a derived
    // application named in the application's factory-name lists.
    void unregisterAll();

private:
    KvonApplication& m_app;
};

} // namespace kvon
