#pragma once

#include <Oriv_Application/ISessionModule.h>

namespace kvon {

// Brings the property stack into the user session: loading it switches the
// stack feature on.
class StackUserSessionModule : public IUserSessionModule {
public:
    StackUserSessionModule();
    ~StackUserSessionModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
