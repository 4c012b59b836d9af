#pragma once

#include <Oriv_Application/ISessionModule.h>

namespace kvon {

class KvonDocument;
class KvonModel;
class KvonModelSession;
class KvonView;

// Base of the modules of a model session: gives a module its session's
// document, model and view. The accessors are for use from onLoad on, once
// the session has its document.
class KvonModelSessionModule : public ISessionModule {
public:
    ~KvonModelSessionModule() override;

    KvonDocument* document() const;
    // The model of the session's document (not the model the session was
    // made with); null while the session has no document.
    KvonModel* model() const;
    KvonView* view() const;

protected:
    KvonModelSessionModule();
    KvonModelSessionModule(const KvonModelSessionModule&) = default;
    KvonModelSessionModule& operator=(const KvonModelSessionModule&) = default;

    // The module's session as a model session; null before the session made
    // the module, or when another kind of session did.
    KvonModelSession* modelSession() const;
};

} // namespace kvon
