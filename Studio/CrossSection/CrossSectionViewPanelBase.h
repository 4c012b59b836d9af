#pragma once

// The panel that hosts a cross-section plot: the same "Aspect Ratio"
// drop-down (1.0 to 5.0) and "Fit to view" button for every cross-section
// view, the ratio kept in the user settings and saved whenever the panel
// hides. Subclasses build the content (section, rows, the plot widget
// wrapped for the panel, the tool bar row) and name their settings group.
// Main thread only.

#include <UIPlatform/API/Panel.h>

#include <Oriv_Json/Dom.h>

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon::uiplatform::dropdown {
class LabeledDropdown;
}

namespace kvon::uiplatform::qt {
class QtHostWidget;
}

namespace kvon {

class CrossSectionWidgetBase;

class CrossSectionViewPanelBase : public uiplatform::panel::Panel {
public:
    CrossSectionViewPanelBase(uiplatform::widget::UIContext* context, const std::string& title, const std::string& name,
                              const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~CrossSectionViewPanelBase() override;

    void show() override;
    // Saves the settings first.
    void hide() override;

    virtual void createContents() = 0;
    virtual QString userSettingsGroup() = 0;
    virtual QString panelTitle();
    virtual const std::wstring labelDropDownStyleSheet();
    virtual const std::wstring zoomExtentsStyleSheet();
    virtual void loadUserSettings();
    virtual void saveUserSettings();

    double currentAspectRatio() const { return aspectRatio; }
    static QString tr(const char* source, const char* comment = nullptr, int n = -1);
    static QString trUtf8(const char* source, const char* comment = nullptr, int n = -1);

protected:
    // Hides the panel and keeps `panelState` as it was.
    void hideWithKeepingPanelState();
    void addAspectRatioDropDown();
    void addZoomExtentsButton();
    std::vector<std::pair<std::string, std::string>> getAspectRatios();
    void onAspectRatioChanged(const Platform::Properties::Property* property, const Dom& value);
    void onSectionTitleChanged(std::string title);
    void onZoomExtentsClicked();

    std::shared_ptr<uiplatform::qt::QtHostWidget> plotWidget;
    std::shared_ptr<uiplatform::panel::Row> toolbarRow;
    std::shared_ptr<uiplatform::dropdown::LabeledDropdown> aspectRatioDropdown;
    bool panelState = false;
    double aspectRatio = 2.0;

private:
    CrossSectionWidgetBase* plot() const;
};

} // namespace kvon
