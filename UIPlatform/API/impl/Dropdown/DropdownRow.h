#pragma once

// One selectable line of a drop-down: item widgets side by side, with a key,
// a text and the "selected", "enabled", "visible" and "clicked" properties.
// A row bound to a command triggers it on a click and follows its enablement.

#include <UIPlatform/API/ContainerWidget.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <memory>
#include <string>

namespace kvon {
class DropdownRowImpl;
}

namespace kvon::uiplatform::dropdown {

class DropdownRow : public widget::ContainerWidget {
public:
    explicit DropdownRow(const std::shared_ptr<widget::Widget>& item = nullptr,
                         Dropdown::Style style = Dropdown::Style::Default,
                         const std::wstring& configStyleSheet = std::wstring(), const std::string& name = std::string());
    ~DropdownRow() override;

    std::string getType() const override;
    bool getVisible() const override;
    bool bind(service::Command& command) override;
    bool unbind(service::Command& command) override;

    void addItem(const std::shared_ptr<widget::Widget>& item);
    // A section spans the whole row: the spacers go.
    void addSection(const std::shared_ptr<widget::Widget>& section);
    void removeItem(const std::shared_ptr<widget::Widget>& item);

    std::string getKey() const;
    void setKey(const std::string& key);
    std::string getText() const;
    void setText(const std::string& text);
    bool isSelected() const;
    bool setSelected(bool selected);
    bool isEnabled() const;
    bool setEnabled(bool enabled);
    void setVisible(bool visible);
    Property* visible() const;
    std::shared_ptr<Property> enabled() const;

    kvon::DropdownRowImpl* getImpl() const;

    signals::signal<void(const DropdownRow&)> rowClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    void onClicked();
    void setTextProperty(const char* name, const std::string& value);

    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::dropdown
