/*
 * Holds one open model's document and view for the modules of its session, and files, finds and
 * removes module factories in ISession's registry under a single session type. onDocumentLoaded
 * fills both pointers and has to run before a module reads them; until then document and view are
 * null.
 */
#include "KvonModelSession.h"
#include "KvonView.h"

#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Application/ModuleMetaData.h>

namespace kvon {

KvonModelSession::KvonModelSession(KvonModel* model) : m_model(model) {}

KvonModelSession::~KvonModelSession() = default;

const char* KvonModelSession::ID() const
{
    return SessionType;
}

KvonModelSession* KvonModelSession::Get()
{
    // The cast yields null both when no session is found and when the one found is another class.
    return dynamic_cast<KvonModelSession*>(ISession::GetSession(SessionType));
}

const char* KvonModelSession::RegisterModuleFactory(std::function<ISessionModule*()> factory, const char* name,
                                                    std::shared_ptr<ModuleMetaData> metadata)
{
    return ISession::RegisterModuleFactory(SessionType, std::move(factory), name, std::move(metadata));
}

bool KvonModelSession::UnregisterModuleFactory(const char* name)
{
    return ISession::UnregisterModuleFactory(SessionType, name);
}

bool KvonModelSession::FactoryRegistered(const char* name)
{
    return ISession::FactoryRegistered(SessionType, name);
}

void KvonModelSession::onDocumentLoaded(KvonDocument* document, KvonView* view)
{
    m_document = document;
    m_view = view;
}

KvonView* KvonModelSession::view() const
{
    return m_view.data();
}

} // namespace kvon
