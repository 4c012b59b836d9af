#pragma once

// The content browser of the heads-up display ("ContentBrowser.swf"): the
// styles of the document that the active draw tool can take, and the part
// catalogues (collections of type "Type.Content.LibraryPart"), filtered by
// collection and by text. Picking an item raises "ID_CONTENT_ITEM_SELECTED"
// and a double click "ID_CONTENT_ITEM_DOUBLE_CLICKED": a style with type
// "Type.Content.Style" and its id, a part with "Type.Content.LibraryPart"
// and its identifier (its item id when it has none); the close button
// raises "ID_CLOSE_CONTENT_BROWSER".
//
// Main thread only.

#include <Studio/CanvasUI/HUDPanel.h>

#include <functional>
#include <string>
#include <vector>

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
    static constexpr const char* CONTENT_TYPE_LIBRARY_PART = "Type.Content.LibraryPart";
    static constexpr const char* VIEW_THUMB_AND_TEXT = "Type.ListView.ThumbAndText";

    explicit HUDContentBrowserPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~HUDContentBrowserPanel() override;

    // [flag, JSON text of collections ({"id", "type", "name", "icon", ...})].
    // true: the whole style collection, in place of the style types and
    // styles held; false: each collection in place of the one of its id,
    // whose items go with it. Part collections stay through a true.
    void initStyleCollection(const Dom& arguments);
    // [flag, style id, ...]: adds the ids not listed yet.
    void loadStyles(const Dom& arguments);
    // [flag, then item id, image path, identifier, style reference for each
    // part]: the parts of the collections their ids begin with ("<id>/...").
    // true: they replace those collections' parts.
    void loadContentStyles(const Dom& arguments);
    // [flag, style id].
    void removeStyles(const Dom& arguments);
    // [flag, catalogue name]: its styles (ids under "<name>/") go.
    void removeCatalogs(const Dom& arguments);
    // The collections to offer, the first one first: an array of ids or one
    // id; empty: all.
    void setStyleFacets(const Dom& arguments);
    // A style id, or a part's item id, identifier or style reference.
    void setActiveStyle(const Dom& style);
    // VIEW_THUMB_AND_TEXT shows each part's picture beside its text; any
    // other view shows text only.
    void setStyleView(const Dom& view);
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

    bool showsThumbnails() const { return m_thumbnails; }

private:
    QListWidgetItem* findStyle(const QString& id) const;
    QListWidgetItem* findItem(const QString& name) const;
    void dropItems(const std::function<bool(const QListWidgetItem*)>& which);
    void rebuildTypes();
    void applyFilter();
    void applyView(QListWidgetItem* item) const;

    QLabel* m_title = nullptr;
    QComboBox* m_types = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_styles = nullptr;
    QString m_closeTooltip;
    Dom m_typeObjects;
    std::vector<std::string> m_facets;
    bool m_thumbnails = false;
};

} // namespace kvon
