#pragma once

// A floating panel in which design-geometry properties are edited; the
// concrete panel decides how it shows the properties it is given.

#include <UIPlatform/API/Panel.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace Platform::Properties {
class Property;
}

namespace DesignGeometry {

class SolverPanel : public uiplatform::panel::Panel {
public:
    SolverPanel(uiplatform::widget::UIContext* context, const std::string& title, const std::string& name,
                const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~SolverPanel() override;

    virtual void setProperties(const std::vector<std::shared_ptr<Platform::Properties::Property>>& properties) = 0;
};

} // namespace DesignGeometry
} // namespace kvon
