#pragma once

#include <Framework/KvonModelSessionModule.h>

namespace kvon {

// Brings the property stack into a model session: registers the stack
// feature for the active view, keeps the navigation widgets clear of the
// docked stack and makes stack configuration changes undoable.
class StackModule : public KvonModelSessionModule {
public:
    StackModule();
    ~StackModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
