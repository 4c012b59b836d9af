#pragma once

#include <Oriv_Application/ISession.h>

namespace kvon {

// The session of one open document. The application begins it with
// IApplication::beginEditSession and ends it with endEditSession; while it is
// active the run level is 3.
class IEditSession : public ISession {
public:
    IEditSession();
    ~IEditSession() override;
};

} // namespace kvon
