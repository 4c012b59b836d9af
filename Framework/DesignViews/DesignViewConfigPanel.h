#pragma once

// The floating panel "View Settings": the settings of the active design
// view in three tabs, "Visualization", "Interaction" and "Terrain", chosen
// with exclusive image buttons at the top. Choosing a tab removes every
// section and builds that tab's controls afresh, each bound both ways to
// one setting of the view-settings model (some through the panel's view
// model), so an edit changes the active design view at once and a change
// of the settings (another design view activated, a shortcut) moves the
// controls. Only the bindings of the tab on show exist.
//
// Texts are translated in the context "ViewOptionsPanel". Main thread only.

#include <UIPlatform/API/Panel.h>

#include <Oriv_Platform/Units/UnitTypes.h>

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace kvon::uiplatform::controls {
class Button;
class LabeledDoubleSpinBox;
class LabeledLinkButton;
class LabeledSlider;
class LabeledToggleButton;
class StylePreviewControl;
} // namespace kvon::uiplatform::controls

namespace kvon::uiplatform::dropdown {
class LabeledDropdown;
}

namespace kvon::uiplatform::panel {
class Row;
class Section;
}

namespace kvon::uiplatform::qt {
class DesignViewConfigPanelTabWidget;
}

namespace kvon {

class DesignViewConfigModel;
class DesignViewConfigPanelViewModel;

class DesignViewConfigPanel : public uiplatform::panel::Panel {
public:
    using Slider = uiplatform::controls::LabeledSlider;
    using Toggle = uiplatform::controls::LabeledToggleButton;
    using NumberBox = uiplatform::controls::LabeledDoubleSpinBox;
    using ColorPicker = uiplatform::controls::StylePreviewControl;
    using Dropdown = uiplatform::dropdown::LabeledDropdown;

    // `context` becomes the parent; `model` must outlive the panel.
    DesignViewConfigPanel(uiplatform::widget::UIContext* context, DesignViewConfigModel* model);
    ~DesignViewConfigPanel() override;

    static QString tr(const char* text);

    // The key of the tab on show: "Visualization", "Interaction" or "Terrain".
    const std::string& currentTabKey() const { return m_currentTabKey; }
    uiplatform::qt::DesignViewConfigPanelTabWidget* tabWidget() const { return m_tabWidget; }
    DesignViewConfigPanelViewModel* viewModel() const { return m_viewModel.get(); }
    // The button of a tab, by key; empty for an unknown key.
    std::shared_ptr<uiplatform::controls::Button> tabButton(const std::string& key) const;
    // The control of that name in the tab on show, or empty.
    template <typename T>
    std::shared_ptr<T> findControl(const std::string& name) const
    {
        return std::dynamic_pointer_cast<T>(findWidget(name));
    }
    // How many bindings the tab on show holds.
    size_t bindingCount() const { return m_bindings.size(); }
    // The usage timer, so a test can fire it.
    QTimer* usageTimer() const { return m_usageTimer.get(); }

private:
    struct Binding {
        std::weak_ptr<Property> controlSide;
        const Property* otherSide;
    };
    struct Tab {
        std::string key;
        std::shared_ptr<uiplatform::controls::Button> button;
    };

    void addTab(const std::string& key, const char* label, const std::string& iconName, const char* tooltip,
                std::function<void()> builder);
    void onTabChecked(const std::string& key, const char* label, const std::function<void()>& builder);

    void bindProperty(const std::shared_ptr<Property>& controlProperty, Property* modelProperty);
    void bindEnabled(Property* source, const std::shared_ptr<Property>& target);
    void clearBindings();
    bool setRowState(const Property* property, const std::shared_ptr<uiplatform::panel::Row>& row) const;
    void trackUsageOnChange(const std::shared_ptr<Property>& property);
    void onUsageTimeout();
    void onUnitCultureChanged(UnitCulture culture);
    void updateIntervalSuffixes(UnitCulture culture);
    void onTerrainThemesClicked();
    std::shared_ptr<uiplatform::widget::Widget> findWidget(const std::string& name) const;
    // The property a control binds to for the model accessor; null without a model.
    Property* modelProperty(Property* (DesignViewConfigModel::*accessor)() const) const;
    // Row, (beforeBinding), binding, row rule, tooltip; whether the row is editable.
    bool addBoundRow(const std::shared_ptr<uiplatform::panel::Section>& section,
                     const std::shared_ptr<uiplatform::widget::Widget>& control, Property* property,
                     const char* tooltip, const std::function<void()>& beforeBinding = {});

    // The content builders of the three tabs.
    void setVisualizationTabContent();
    void setInteractionTabContent();
    void setTerrainTabContent();

    std::shared_ptr<Slider> m_brightness;
    std::shared_ptr<Slider> m_contrast;
    std::shared_ptr<Slider> m_lightIntensity;
    std::shared_ptr<Toggle> m_sunColor;
    std::shared_ptr<Dropdown> m_colorize;
    std::shared_ptr<Toggle> m_highVisualQuality;
    std::shared_ptr<Toggle> m_wireframe;
    std::shared_ptr<Toggle> m_animation;
    std::shared_ptr<Slider> m_surfaceOpacity;
    std::shared_ptr<Slider> m_fieldOfView;
    std::shared_ptr<Toggle> m_skyEnabled;
    std::shared_ptr<Toggle> m_realisticTrees;

    std::shared_ptr<Toggle> m_displayContours;
    std::shared_ptr<NumberBox> m_contourLineThickness;
    std::shared_ptr<ColorPicker> m_contourLineColor;
    std::shared_ptr<NumberBox> m_contourShadowThickness;
    std::shared_ptr<ColorPicker> m_contourShadowColor;
    std::shared_ptr<Toggle> m_displayElevationText;
    std::shared_ptr<NumberBox> m_minorInterval;
    std::shared_ptr<NumberBox> m_majorInterval;
    std::shared_ptr<ColorPicker> m_elevationTextColor;
    std::shared_ptr<NumberBox> m_elevationTextSize;
    std::shared_ptr<NumberBox> m_elevationTextOutlineThickness;
    std::shared_ptr<ColorPicker> m_elevationTextOutlineColor;
    std::shared_ptr<NumberBox> m_customIntervalDistance;
    std::shared_ptr<Dropdown> m_elevationTextMultiplicity;
    std::shared_ptr<uiplatform::controls::LabeledLinkButton> m_terrainThemesLink;

    std::unique_ptr<QTimer> m_usageTimer;
    uiplatform::qt::DesignViewConfigPanelTabWidget* m_tabWidget = nullptr;
    std::unique_ptr<DesignViewConfigPanelViewModel> m_viewModel;
    std::vector<Binding> m_bindings;
    std::string m_currentTabKey;
    std::vector<Tab> m_tabs;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<std::weak_ptr<Property>> m_usageWatched;
};

} // namespace kvon
