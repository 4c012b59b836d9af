#pragma once

// The docked panel of the active component road's cross section: the plot
// with its aspect ratio, "Fit to view" and one button per display
// configuration. In the studio window it sits in the main window's dock
// "RoadCrossSectionDock" (bottom area, as the road profile), made the first
// time it shows; without a main window it floats. It opens on the interaction context's request, gives way
// to other tools, road grading and horizontal element edits (coming back
// afterwards when it was open) and reports its visibility. Main thread only.

#include "ViewConfigUsageTimer.h"

#include <Studio/CrossSection/CrossSectionViewPanelBase.h>

#include <signals.h>

#include <QMetaObject>
#include <QPointer>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class RoadCrossSectionViewFeature;
class RoadCrossSectionWidget;
class DockWidget;
class Tool;

namespace AppLayer {
class InteractionContext;
}

namespace uiplatform::controls {
class LabeledIconButton;
}

class RoadCrossSectionViewPanel : public CrossSectionViewPanelBase {
public:
    explicit RoadCrossSectionViewPanel(const std::shared_ptr<RoadCrossSectionViewFeature>& feature);
    ~RoadCrossSectionViewPanel() override;

    void setWidgetValue(const std::string& name, const Dom& value) override;
    void show() override;
    void createContents() override;
    QString userSettingsGroup() override;
    QString panelTitle() override;
    // Every sheet of the road views lives in "road/".
    const std::wstring labelDropDownStyleSheet() override { return L"road/CrossSectionViewLabeledDropdown.qss"; }

    bool isOpen() const { return panelState; }
    int currentDisplayConfig() const { return m_displayConfig; }
    RoadCrossSectionWidget* crossSectionWidget() const;
    const std::vector<std::shared_ptr<uiplatform::controls::LabeledIconButton>>& displayConfigButtons() const
    {
        return m_buttons;
    }
    const std::shared_ptr<uiplatform::panel::Row>& toolbar() const { return toolbarRow; }
    // The main window's dock holding the panel; null before it first shows.
    DockWidget* dock() const;

    void onDisplayConfigButtonClicked(int index);

private:
    void onShowRoadCrossSectionPanel(bool show, bool stationGiven, double station);
    void onActiveObjectChanged(AppLayer::InteractionContext* context);
    void onActiveToolChanged(Tool* tool);
    void onHorizontalElementForEditChanged();
    void onNumberOfDisplayConfigsChanged(int count);
    void addDisplayConfigButton(int index, const std::string& tooltip);
    void updateDisplayConfigButtons();
    bool activeComponentRoad() const;
    void fireVisibility(bool visible);
    void startUsageTimer();
    void widenUntilSized();
    void dockInMainWindow();

    ViewConfigUsageTimer m_usageTimer;
    int m_displayConfig = 0;
    std::vector<std::shared_ptr<uiplatform::controls::LabeledIconButton>> m_buttons;
    signals::connections m_connections;
    QMetaObject::Connection m_countConnection;
    QPointer<DockWidget> m_dock;
    QSize m_dockSize;
};

} // namespace kvon
