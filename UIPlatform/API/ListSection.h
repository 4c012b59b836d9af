#pragma once

// A framed, titled list of rows; the title bar can carry one button. Its
// state lives in the properties "title", "buttonTitle", "showTitleBar",
// "showButton", "enableButton", "enabled", "visibility" and "clicked".

#include <UIPlatform/API/ContainerWidget.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace kvon {
class ListSectionImpl;
}

namespace kvon::uiplatform::listsection {

class ListSectionRow;

class ListSection : public widget::ContainerWidget {
public:
    using RowPtr = std::shared_ptr<ListSectionRow>;

    // An empty style sheet stands for "ListSection.qss".
    explicit ListSection(const std::string& title = std::string(), bool showTitleBar = true,
                         const std::string& name = std::string(), const std::wstring& qss = std::wstring());
    ~ListSection() override;

    std::string getType() const override;

    void addRow(RowPtr row);
    void addRows(std::vector<RowPtr> rows);
    // Wraps the item in a new row; null for a row or a list section.
    RowPtr addAsRow(const WidgetPtr& item, const std::wstring& rowQss = std::wstring());
    void addAsRows(const std::vector<WidgetPtr>& items, const std::wstring& rowQss = std::wstring());
    void removeRow(const RowPtr& row);
    void removeRows(const std::vector<RowPtr>& rows);
    RowPtr getLastRow() const;

    std::shared_ptr<Property> title() const;
    std::shared_ptr<Property> buttonTitle() const;
    std::shared_ptr<Property> showTitleBar() const;
    std::shared_ptr<Property> titleBarButtonVisibility() const;
    std::shared_ptr<Property> titleBarButtonEnabled() const;
    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> visibility() const;

    std::string getTitle() const;
    std::string getButtonTitle() const;
    bool getShowTitleBar() const;
    bool isTitleBarButtonVisible() const;
    bool isTitleBarButtonEnabled() const;
    bool isEnabled() const;
    bool isVisible() const;
    bool setTitle(const std::string& title);
    bool setButtonTitle(const std::string& title);
    bool setShowTitleBar(bool show);
    bool setTitleBarButtonVisible(bool visible);
    bool setTitleBarButtonEnabled(bool enabled);
    bool setEnabled(bool enabled);
    bool setVisible(bool visible);

    bool bind(service::Command& command) override;
    bool unbind(service::Command& command) override;

    signals::signal<void(ListSection&)> titleButtonClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::ListSectionImpl* getImpl() const;

private:
    // The widget that holds the rows: a row is made under it.
    QWidget* rowHost() const;

    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::listsection
