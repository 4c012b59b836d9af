#pragma once

// The convert tool's floating panel: "1. Choose a Style" (the street-style
// drop-down), "2. Choose a Matching Assembly" (the link that opens the
// content browser on assemblies), "3. Convert Settings" (the preview
// toggle), and "Convert" and "Cancel". Its controls are bound to the view
// model, which owns the conversion's choices; its place and size are kept
// in the application's settings.

#include <UIPlatform/API/Panel.h>

#include <Oriv_Platform/ObjectInfo.h>

#include <memory>

namespace kvon {

namespace ComponentModel {
class ConvertToComponentRoadPanelViewModel;
}

namespace uiplatform::dropdown {
class LabeledDropdown;
}

namespace uiplatform::controls {
class LabeledLinkButton;
class LabeledToggleButton;
class PushButton;
} // namespace uiplatform::controls

class ConvertToComponentRoadPanel : public uiplatform::panel::Panel {
public:
    ConvertToComponentRoadPanel(uiplatform::widget::UIContext* context, const ObjectInfo& road,
                                std::unique_ptr<ComponentModel::ConvertToComponentRoadPanelViewModel> viewModel);
    ~ConvertToComponentRoadPanel() override;

    // Shown with the place and size it had.
    void show() override;
    using Panel::show;

    ComponentModel::ConvertToComponentRoadPanelViewModel* viewModel() const { return m_viewModel.get(); }
    const std::shared_ptr<uiplatform::dropdown::LabeledDropdown>& streetStyleDropdown() const { return m_styles; }
    const std::shared_ptr<uiplatform::controls::LabeledLinkButton>& assemblyLink() const { return m_link; }
    const std::shared_ptr<uiplatform::controls::LabeledToggleButton>& previewToggle() const { return m_preview; }
    const std::shared_ptr<uiplatform::controls::PushButton>& convertButton() const { return m_convert; }
    const std::shared_ptr<uiplatform::controls::PushButton>& cancelButton() const { return m_cancel; }

    // The link: the content browser of the active view, on assembly styles.
    static void openAssemblyBrowser();

protected:
    void onWindowClosingEvent() override;

private:
    std::shared_ptr<uiplatform::controls::LabeledLinkButton> m_link;
    std::shared_ptr<uiplatform::dropdown::LabeledDropdown> m_styles;
    std::shared_ptr<uiplatform::controls::LabeledToggleButton> m_preview;
    std::shared_ptr<uiplatform::controls::PushButton> m_convert;
    std::shared_ptr<uiplatform::controls::PushButton> m_cancel;
    std::unique_ptr<ComponentModel::ConvertToComponentRoadPanelViewModel> m_viewModel;
};

} // namespace kvon
