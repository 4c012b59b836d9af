#pragma once

// A two-sided navigation bar: a left and a right item, each side backed by
// a drop-down list of keyed items. The selected key of each side is the
// property "selectedLeftItemKey" / "selectedRightItemKey", bound both ways
// to the side's list and label.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class NavigateBarImpl;
}

namespace kvon::uiplatform::controls {

class NavigateBar : public widget::Widget {
public:
    static const char* const TypeName;
    static const char* const SelectedLeftKey;
    static const char* const SelectedRightKey;

    explicit NavigateBar(const std::wstring& styleSheet = std::wstring(), const std::string& name = std::string());
    ~NavigateBar() override;

    std::string getType() const override;
    void update(const std::function<void()>& function, bool adjustSize) override;

    void addLeftItem(const std::string& key, const std::string& text);
    void addLeftItem(const std::shared_ptr<widget::Widget>& widget, const std::string& key, const std::string& text);
    void addRightItem(const std::string& key, const std::string& text);
    void addRightItem(const std::shared_ptr<widget::Widget>& widget, const std::string& key, const std::string& text);
    const std::vector<std::string> getLeftItems() const;
    const std::vector<std::string> getRightItems() const;

    std::shared_ptr<Property> selectedLeftItemKey() const;
    std::shared_ptr<Property> selectedRightItemKey() const;
    std::string getSelectedLeftItemKey() const;
    std::string getSelectedRightItemKey() const;
    bool setSelectedLeftItemKey(const std::string& key);
    bool setSelectedRightItemKey(const std::string& key);

    static widget::Widget* CreateSample();

    signals::signal<void(const std::string&, bool)> itemSelected;
    signals::signal<void(const std::string&, bool)> itemLabelPressed;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::NavigateBarImpl* getImpl() const;

private:
    void onItemSelected(const std::string& key, bool isLeft);

    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::controls
