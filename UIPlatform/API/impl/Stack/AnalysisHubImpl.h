#pragma once

// Container logic of the analysis hub over the column's hub widget: primary
// items go into the primary row; checking a primary item that came with
// secondary items fills and opens the secondary row, unchecking it closes
// the row. The hub widget is shown while the hub has any item.

#include <UIPlatform/API/ContainerWidgetImpl.h>

#include <signals.h>

#include <QPointer>

#include <map>

namespace kvon {
class AnalysisHubQWidget;
}

namespace kvon::uiplatform::stack {

class PrimaryHubItem;

class AnalysisHubImpl : public kvon::ContainerWidgetImpl {
public:
    explicit AnalysisHubImpl(QWidget* hubWidget);
    ~AnalysisHubImpl() override;

    QWidget* getQWidget() const override;
    // The primary row.
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;
    // As the hub goes: the items keep their widgets (out of both rows) and
    // hear nothing more from the hub.
    void releaseItems();

    // The secondary row was shown (true) or hidden (false).
    signals::signal<void(bool)> secondaryHubVisibilityChanged;

protected:
    void updateUI() override;

private:
    void openSecondaryHub(PrimaryHubItem& item);
    void closeSecondaryHub();
    void clearSecondaryRow();
    AnalysisHubQWidget* hubWidget() const;

    QPointer<QWidget> m_hubWidget;
    // The hub's own handler on each primary item's "toggled"; a client's
    // handlers on the same signal are left alone.
    std::map<const PrimaryHubItem*, signals::connection> m_toggledConnections;
};

} // namespace kvon::uiplatform::stack
