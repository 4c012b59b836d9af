#pragma once

// The status line of a geometry being drawn, as an action binding handler of
// the "StatusLine" property: the UI writes the cursor's point (the tool's
// frame) into "_mouseLocation"; the handler answers in "_statusLineText"
// with the station of that point along the drawn alignment, as
// [{"AttrKey": "Stn: ", "AttrValue": station, "AttrUnitType": length}],
// or an empty array before there is an alignment.

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <memory>

namespace kvon::Platform::Properties {
class PropertyList;
}

namespace kvon::DesignGeometry {

class DrawToolController;

class CreationStatusLineBindingHandler : public FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    // `toGeometry` takes a point of the tool's frame to the geometry's.
    CreationStatusLineBindingHandler(const std::shared_ptr<DrawToolController>& controller,
                                     std::function<Vec3d(const Vec3d&)> toGeometry);
    ~CreationStatusLineBindingHandler() override;

    bool runAction(const std::string& actionId, const Dom& argument) override;
    std::shared_ptr<Platform::Properties::Property> getActionProperty(const std::string& actionName) const override;

private:
    void onMouseLocation(const Dom& location);

    std::weak_ptr<DrawToolController> m_controller;
    std::function<Vec3d(const Vec3d&)> m_toGeometry;
    std::unique_ptr<Platform::Properties::PropertyList> m_messages;
};

} // namespace kvon::DesignGeometry
