#pragma once

// The content browser of the heads-up display ("ContentBrowser.swf"): the
// styles of the document that the active draw tool can take, filtered by
// style type and by text. Picking a style raises "ID_CONTENT_ITEM_SELECTED"
// and a double click "ID_CONTENT_ITEM_DOUBLE_CLICKED" (type
// "Type.Content.Style", the style id); the close button raises
// "ID_CLOSE_CONTENT_BROWSER".
//
// Main thread only.

#include <Studio/CanvasUI/HUDPanel.h>

#include <set>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace kvon {

class HUDContentBrowserPanel : public HUDPanel {
    Q_OBJECT

public:
    static constexpr const char* CONTENT_TYPE_STYLE = "Type.Content.Style";

    explicit HUDContentBrowserPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~HUDContentBrowserPanel() override;

    // [flag, JSON text of the style types ({"id", "type", "name", "icon"})].
    void initStyleCollection(const Dom& arguments);
    // [flag, style id, ...]: adds the ids not listed yet.
    void loadStyles(const Dom& arguments);
    // [flag, style id].
    void removeStyles(const Dom& arguments);
    // [flag, catalogue name]: its styles (ids under "<name>/") go.
    void removeCatalogs(const Dom& arguments);
    // The style type names the active tool takes; empty: none named.
    void setStyleFacets(const Dom& arguments);
    void setActiveStyle(const Dom& style);
    // The style the user double-clicked is shown as the chosen one.
    void markDoubleClicked(const Dom& style);
    void setFilter(const Dom& text);
    void setBrowserTitle(const Dom& title);
    void setCloseTooltip(const Dom& text);

    QListWidget* styleList() const { return m_styles; }
    QComboBox* typeList() const { return m_types; }
    QLineEdit* filterField() const { return m_filter; }
    QLabel* titleLabel() const { return m_title; }
    QString closeTooltip() const { return m_closeTooltip; }

private:
    QListWidgetItem* findStyle(const QString& id) const;
    void rebuildTypes();
    void applyFilter();

    QLabel* m_title = nullptr;
    QComboBox* m_types = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_styles = nullptr;
    QString m_closeTooltip;
    Dom m_typeObjects;
    std::set<std::string> m_facets;
};

} // namespace kvon
