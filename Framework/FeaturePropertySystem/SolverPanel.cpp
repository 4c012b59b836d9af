#include "SolverPanel.h"

namespace kvon {
namespace DesignGeometry {

SolverPanel::SolverPanel(uiplatform::widget::UIContext* context, const std::string& title, const std::string& name,
                         const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : Panel(context, title, name, styleSheet, configStyleSheet, true)
{
}

SolverPanel::~SolverPanel() = default;

} // namespace DesignGeometry
} // namespace kvon
