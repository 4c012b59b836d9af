/*
 * Resolves a module's document, model and view by walking from its session on each call. Nothing
 * is cached, so the answers follow the session's present state, and a missing link on the way
 * gives null.
 */
#include "KvonModelSessionModule.h"

#include "KvonDocument.h"
#include "KvonModelSession.h"

namespace kvon {

KvonModelSessionModule::KvonModelSessionModule() = default;

KvonModelSessionModule::~KvonModelSessionModule() = default;

KvonModelSession* KvonModelSessionModule::modelSession() const
{
    return dynamic_cast<KvonModelSession*>(session());
}

KvonDocument* KvonModelSessionModule::document() const
{
    const KvonModelSession* s = modelSession();
    return s ? s->document() : nullptr;
}

KvonModel* KvonModelSessionModule::model() const
{
    const KvonDocument* doc = document();
    return doc ? doc->Model() : nullptr;
}

KvonView* KvonModelSessionModule::view() const
{
    const KvonModelSession* s = modelSession();
    return s ? s->view() : nullptr;
}

} // namespace kvon
