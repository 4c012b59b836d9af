#pragma once

// The property stack of intersections, one module per model session.
// Only the module's life in the model session is here; the stack's
// helpers and panels join it later.

#include <Framework/KvonModelSessionModule.h>

namespace kvon::Stack::Intersection {

class IntersectionStackModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin::Stack::Intersection";

    IntersectionStackModule();
    ~IntersectionStackModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon::Stack::Intersection
