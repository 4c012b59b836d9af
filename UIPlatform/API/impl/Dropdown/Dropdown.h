#pragma once

// The drop-down of the library: a frameless popup of keyed rows with at
// most one selected, optional fixed caps above and below the list, an
// anchor arrow pointing at what opened it and a list height the user may
// drag, remembered per drop-down as "MaxHeight". Its "visible" property
// follows the popup both ways.

#include <UIPlatform/API/ContainerWidget.h>
#include <UIPlatform/API/UISettings.h>

#include <memory>
#include <string>

class QWidget;

namespace kvon {
class DropdownImpl;
}

namespace kvon {
namespace uiplatform {
namespace dropdown {

class DropdownRow;

class Dropdown : public widget::ContainerWidget {
public:
    // Picks the style sheets: the popup tells every value apart; rows and
    // items take any value but Default as the panel style.
    enum class Style : int {
        Default = 0,        // "Dropdown.qss", rows "DropdownRow.qss"
        PanelStyle = 1,     // "Dropdown_PanelStyle.qss", rows "DropdownRow_PanelStyle.qss"
        PanelStyleWide = 2, // "Dropdown_PanelStyle_Wide.qss", rows as PanelStyle
    };

    // Where the anchor arrow sits along the popup's edge.
    enum class AnchorPosition : int {
        None = 0,        // no arrow, and no room kept for one
        Left = 1,        // at the left edge; that corner of the popup is sharp
        CenterLeft = 2,  // a quarter of the free width from the left
        Center = 3,
        CenterRight = 4, // three quarters of the free width from the left
        Right = 5,       // at the right edge; that corner of the popup is sharp
        Custom = 6,      // centred at a given offset from the popup's left edge
    };

    using RowPtr = std::shared_ptr<DropdownRow>;

    Dropdown(QWidget* parent, Style style = Style::Default, const std::wstring& configStyleSheet = std::wstring(),
             const std::string& name = std::string());
    Dropdown(widget::Widget* parent, Style style = Style::Default,
             const std::wstring& configStyleSheet = std::wstring(), const std::string& name = std::string());
    ~Dropdown() override;

    std::string getType() const override;
    Style style() const { return m_style; }
    kvon::DropdownImpl* getImpl() const;

    RowPtr addAsRow(const std::shared_ptr<widget::Widget>& widget, const std::string& text = std::string(),
                    const std::string& key = std::string());
    RowPtr addItem(const std::string& text, const std::string& key = std::string(),
                   const std::wstring& itemStyleSheet = std::wstring());
    RowPtr addItem(const std::shared_ptr<widget::Widget>& widget, const std::string& text = std::string(),
                   const std::string& key = std::string());
    RowPtr addRow(const RowPtr& row, const std::string& text = std::string(), const std::string& key = std::string());
    RowPtr insertRow(int index, const RowPtr& row, const std::string& text = std::string(),
                     const std::string& key = std::string());
    void removeRow(const std::string& key);
    void removeRow(const RowPtr& row);
    RowPtr getRow(const std::string& key) const;
    RowPtr getLastRow() const;

    RowPtr getSelectedRow() const;
    bool setSelectedRow(const DropdownRow& row);
    bool setSelectedRow(const std::string& key);
    void clearSelection();
    void setShowSelected(bool show);
    bool getShowSelected() const { return m_showSelected; }

    RowPtr getTopCap();
    RowPtr getBottomCap();
    void setTopCapVisible(bool visible);
    bool getTopCapVisible() const;
    void setBottomCapVisible(bool visible);
    bool getBottomCapVisible() const;
    void setOverrideTopCapsVisibilityOnScrollbar(bool override);
    bool getOverrideTopCapsVisibilityOnScrollbar() const;
    void setFlatCap(bool flat);
    void setTopBottomCapDisableHover(bool disable);
    void setAnchor(AnchorPosition position, int offset = 0);
    void setAnchorAtBottom(bool atBottom);
    void setAutoFade(bool autoFade);
    void setHideOnFocusLoss(bool hide);
    void setResizable(bool resizable, int defaultMaxHeight = 0);
    bool isResizable() const;
    void setCustomScrollAreaHeight(int height);
    int getCustomScrollAreaHeight() const;
    int getDefaultMaxHeight() const { return m_defaultMaxHeight; }

    virtual void show(const BBox<2, int>& anchorBox);
    virtual void show(int x, int y);
    virtual void show(const Vec<2, int>& position);
    virtual void show();
    void hide();
    void setPosition(const Vec<2, int>& position);
    void setPosition(int x, int y);
    bool setVisible(bool visible);
    std::shared_ptr<Property> visible() const;

    virtual void storeSettings();
    virtual void loadSettings(const std::string& settingsKey);

    signals::signal<void(const DropdownRow&)> selectedRowChanged;

protected:
    virtual void onSelectedRowChanged(const DropdownRow& row);
    virtual void setupNewRow(const RowPtr& row, const std::string& text, const std::string& key);
    // Meaningful only while the UI service has user settings.
    virtual bool withSettings(const std::function<void(widget::UISettings&)>& function) const;
    void ensureSelectedRowVisible();
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    void init(const std::string& name);
    void onRowClicked(const DropdownRow& row);
    std::vector<RowPtr> rows() const;

    Style m_style;
    bool m_showSelected = true;
    int m_defaultMaxHeight = 260;
    std::string m_settingsKey;
    signals::connections m_subscriptions;
};

} // namespace dropdown
} // namespace uiplatform
} // namespace kvon
