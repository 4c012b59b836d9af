#pragma once

// The range grip of the component-road tools: the framework's range grip
// whose station and length fields refuse negative input. A transition
// length field keeps no validator.

#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>

#include <memory>

namespace kvon {

class ComponentRoadParameterValidator;
class DrawToolBase;

class ComponentRoadRangeGrip : public ComponentRangeGripBase {
public:
    ComponentRoadRangeGrip(DrawToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                           const std::pair<Vec3d, double>& initial, std::shared_ptr<void> item, MTBOptions options);
    ~ComponentRoadRangeGrip() override;

    const ComponentRoadParameterValidator* validator() const { return m_validator.get(); }

protected:
    bool SetupToolBar() override;

private:
    std::unique_ptr<ComponentRoadParameterValidator> m_validator;
};

} // namespace kvon
