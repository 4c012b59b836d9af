#pragma once

// One row of a list section: its items side by side; it can be clicked,
// selected, hovered, enabled and hidden. "key" is the application's own key
// of the row, initially its name.

#include <UIPlatform/API/ContainerWidget.h>

#include <signals.h>

#include <memory>
#include <string>

class QWidget;

namespace kvon {
class ListSectionRowImpl;
}

namespace kvon::uiplatform::listsection {

class ListSectionRow : public widget::ContainerWidget {
public:
    // An empty style sheet stands for "ListSectionRow.qss".
    explicit ListSectionRow(const WidgetPtr& item = WidgetPtr(), const std::string& name = std::string(),
                            const std::wstring& qss = std::wstring());
    ~ListSectionRow() override;

    std::string getType() const override;

    void addItem(const WidgetPtr& item);
    void removeItem(const WidgetPtr& item);

    std::shared_ptr<Property> key() const;
    std::string getKey() const;
    void setKey(const std::string& key);

    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> visible() const;
    bool isEnabled() const;
    bool isSelected() const;
    bool isVisible() const;
    bool setEnabled(bool enabled);
    bool setSelected(bool selected);
    bool setVisible(bool visible);

    bool bind(service::Command& command) override;
    bool unbind(service::Command& command) override;

    signals::signal<void(const ListSectionRow&)> rowClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::ListSectionRowImpl* getImpl() const;

private:
    friend class ListSection;
    // Made by its section under `host`, the widget that will hold its row:
    // styled there once, not once alone and again when it joins the section.
    ListSectionRow(const WidgetPtr& item, const std::string& name, const std::wstring& qss, QWidget* host);

    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::listsection
