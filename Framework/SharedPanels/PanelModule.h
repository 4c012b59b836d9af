#pragma once

#include <Framework/KvonModelSessionModule.h>

namespace kvon {

// Tells the panel layer which widget the 3-D view lives in and keeps the navigation widgets clear of a docked panel.
class PanelModule : public KvonModelSessionModule {
public:
    PanelModule();
    ~PanelModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
