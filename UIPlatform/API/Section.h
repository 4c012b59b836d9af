#pragma once

// A collapsible, optionally titled group of rows inside a panel, with a
// scroll area for its rows. Its state lives in the properties "title",
// "collapsed", "collapsedButtonToolTip" and "showTitleBar"; the collapse
// button and "collapsed" stay in step both ways.

#include <UIPlatform/API/ContainerWidget.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class PanelImpl;
class SectionImpl;
}

namespace kvon::uiplatform::panel {

class Row;

class Section : public widget::ContainerWidget {
public:
    using RowPtr = std::shared_ptr<Row>;

    // An empty style sheet stands for "panel/Section.qss".
    explicit Section(const std::string& title = std::string(), bool collapsed = false, bool showTitleBar = true,
                     const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring(),
                     const std::wstring& configStyleSheet = std::wstring());
    ~Section() override;

    std::string getType() const override;

    void addRow(const RowPtr& row);
    void addRows(const std::vector<RowPtr>& rows);
    void insertRow(int index, const RowPtr& row);
    RowPtr createRow(const WidgetPtr& widget, const std::string& name = std::string(),
                     const std::wstring& styleSheet = std::wstring(),
                     const std::wstring& configStyleSheet = std::wstring());
    // Wraps the widget in a new unnamed row; nothing for a row, section or panel.
    void addAsRow(const WidgetPtr& widget, const std::wstring& styleSheet = std::wstring());
    void addAsRows(const std::vector<WidgetPtr>& widgets, const std::wstring& styleSheet = std::wstring());
    // Re-polishes the section's style afterwards.
    void removeRow(const RowPtr& row);
    void removeRows(const std::vector<RowPtr>& rows);
    RowPtr getLastRow() const;

    std::string getTitle() const;
    bool getCollapsed() const;
    std::string getCollapsedButtonToolTip() const;
    bool getShowTitleBar() const;
    bool setTitle(const std::string& title);
    bool setCollapsed(bool collapsed);
    bool setCollapsedButtonToolTip(const std::string& toolTip);
    bool setShowTitleBar(bool show);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::SectionImpl* getImpl() const;

private:
    friend class kvon::PanelImpl;

    void onCollapsing(bool collapsed);
    void onCollapsed(bool collapsed);

    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::panel
