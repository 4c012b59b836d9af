#pragma once

// The action binding handler of the "PIGrip" grips of a stored feature
// edited in place: the framework's grip handler writes a drag's mouse
// places to "_mouseLocation" ({"_mouseLocation": [x, y, z] in the edit
// frame, "_gripInfo": ["<vertex index>"]}), the release to "_mouseButtonUp"
// and Escape to "_escapeKeyDown"; the draw controller moves the vertex,
// keeps the drag or takes it back. Main thread.

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <memory>

namespace kvon::Platform::Properties {
class PropertyList;
}

namespace kvon::DesignGeometry {

class DrawToolController;

class PIGripEditBindingHandler : public FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    // `toGeometry`: a point of the edit frame as a plan point of the
    // geometry's frame.
    using ToGeometry = std::function<Vec2d(const Vec3d& local)>;
    PIGripEditBindingHandler(const std::shared_ptr<DrawToolController>& controller, ToGeometry toGeometry);
    ~PIGripEditBindingHandler() override;

    bool runAction(const std::string& actionId, const Dom& argument) override;
    std::shared_ptr<Platform::Properties::Property> getActionProperty(const std::string& actionName) const override;

private:
    void onMouseLocation(const Dom& message);

    std::weak_ptr<DrawToolController> m_controller;
    ToGeometry m_toGeometry;
    std::unique_ptr<Platform::Properties::PropertyList> m_actions;
};

} // namespace kvon::DesignGeometry
