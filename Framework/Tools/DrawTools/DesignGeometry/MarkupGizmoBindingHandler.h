#pragma once

// The binding handler of the markup of a feature being drawn: its points are
// the owning list's "_markupDataPoints", its status that list's
// "_typeOfStatus". Served by the markup UI handler (kind 11).

#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>

namespace kvon::DesignGeometry {

class MarkupGizmoBindingHandler : public HelperGizmoBindingHandlerBase {
public:
    MarkupGizmoBindingHandler(double offset, bool styleOption, Color colour, double lineWidth, bool dashed,
                              std::wstring symbolFile);
    ~MarkupGizmoBindingHandler() override;

    // Each member an array of three numbers gives (x, y, z); any other gives
    // the origin. None without owning list or points.
    std::vector<Vec3d> getGeometryPoints(const Platform::Properties::Property& property) const override;
    // "_typeOfStatus" 1 -> 1, 2 -> 2, 3 -> 4, else 0; 2 and 4 become 3 for
    // an element of type 3. 1 without owning list.
    int getElementStatusState(const Platform::Properties::Property& property) const override;
    std::string getGizmoName() const override;
};

} // namespace kvon::DesignGeometry
