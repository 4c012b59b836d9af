/*
 * Runs a model session with the explorer module for the length of a scope and hands tests the
 * explorer's model.
 */
#pragma once

#include <Framework/KvonModelSession.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>

#include <memory>

namespace kvon::mxtest {

// The explorer module of a model session on the fixture's view, as the
// application registers and loads it; ended again with the scope.
class ExplorerSession {
public:
    ExplorerSession(kvon::KvonModel* model, kvon::KvonDocument* doc, kvon::KvonView* view)
    {
        // A factory that is already registered is used as it is; m_registered then stays null, and
        // the destructor leaves that registration alone.
        if (!kvon::KvonModelSession::FactoryRegistered(kvon::ModelExplorer::ModuleName))
            m_registered = kvon::KvonModelSession::RegisterModuleFactory(kvon::ModelExplorer::Create,
                                                                         kvon::ModelExplorer::ModuleName, {});
        m_session = std::make_shared<kvon::KvonModelSession>(model);
        m_session->onDocumentLoaded(doc, view);
        m_begun = m_session->beginSession();
    }
    ~ExplorerSession()
    {
        // Undone in reverse order: the session ends and is let go before the factory of its module
        // is unregistered.
        if (m_begun)
            m_session->endSession();
        m_session.reset();
        if (m_registered)
            kvon::KvonModelSession::UnregisterModuleFactory(m_registered);
    }
    ExplorerSession(const ExplorerSession&) = delete;
    ExplorerSession& operator=(const ExplorerSession&) = delete;

    // Null if the session did not begin or there is no explorer module, so callers check it first.
    kvon::ModelExplorerModel* model() const
    {
        kvon::ModelExplorer* module = m_begun ? kvon::ModelExplorer::Get() : nullptr;
        return module ? module->model() : nullptr;
    }

private:
    // What the registration returned, kept because unregistering asks for it; null if this object
    // registered nothing.
    const char* m_registered = nullptr;
    std::shared_ptr<kvon::KvonModelSession> m_session;
    bool m_begun = false;
};

} // namespace kvon::mxtest
