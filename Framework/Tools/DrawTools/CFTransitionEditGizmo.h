#pragma once

// The level of the component-feature gizmos that edits the transitions of
// one road property (zoneProperty); it builds no grips itself.

#include <Framework/Tools/DrawTools/CFEditGizmo.h>

#include <string>

namespace kvon {

class CFTransitionEditGizmo : public CFEditGizmo {
public:
    CFTransitionEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked);
    ~CFTransitionEditGizmo() override;

    void buildGrips(const BBox<2, double>* box, int flag) override;
    virtual std::wstring zoneProperty() const = 0;
};

} // namespace kvon
