#pragma once

// The hub bar at the foot of the stack: clients add primary hub items to it
// and listen to the items. "visible" is the client's switch; the widget
// itself shows while the hub has items. "secondaryHubVisible" (read-only)
// follows the row of secondary items. One hub per stack
// (Stack::getAnalysisHub).

#include <UIPlatform/API/ContainerWidget.h>

#include <memory>
#include <string>

namespace kvon::uiplatform::stack {

class AnalysisHubImpl;
class PrimaryHubItem;

class AnalysisHub : public widget::ContainerWidget {
public:
    explicit AnalysisHub(std::unique_ptr<AnalysisHubImpl> impl);
    ~AnalysisHub() override;

    // Adds the item unless it is there already; either way it is made visible.
    std::shared_ptr<PrimaryHubItem> addPrimaryHubItem(const std::shared_ptr<PrimaryHubItem>& item);
    // Unchecks the item, takes it out and hides it; the item lives on.
    void removePrimaryHubItem(const std::shared_ptr<PrimaryHubItem>& item);

    std::string getType() const override;
    bool getVisible() const override;
    bool setVisible(bool visible);
    std::shared_ptr<Property> visible() const { return m_visible; }
    void show();
    void hide();
    bool getSecondaryHubVisible() const;
    std::shared_ptr<Property> secondaryHubVisible() const { return m_secondaryHubVisible; }

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    AnalysisHubImpl* getImpl() const;

private:
    bool isDirectChild(const widget::Widget* item) const;

    std::shared_ptr<Property> m_visible;
    std::shared_ptr<Property> m_secondaryHubVisible;
    signals::connection m_secondaryConnection;
};

} // namespace kvon::uiplatform::stack
