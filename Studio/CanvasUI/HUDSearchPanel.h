#pragma once

// The search panel of the heads-up display ("Search.swf"): the category
// list, the results of the last search and the summary line. Picking a
// result selects its feature ("ID_Select_ResultItem"); moving to it, and
// scrolling the list, tell the search which results the panel shows
// ("ID_Update_SearchResultHint"), at most as many as it marks at once;
// a double click zooms to it ("ID_Zoom_ResultItem"); choosing a category
// restricts the next searches ("ID_Search_Category_Change").
//
// Main thread only.

#include <Studio/CanvasUI/HUDPanel.h>

class QComboBox;
class QLabel;
class QListWidget;

namespace kvon {

class HUDSearchPanel : public HUDPanel {
    Q_OBJECT

public:
    explicit HUDSearchPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~HUDSearchPanel() override;

    // [current, categories...]: the list of categories, the current one chosen.
    void setCategories(const Dom& arguments);
    // Six values per result (feature id, name, description, class id, class
    // name, icon address); a trailing incomplete result is left out.
    void setResults(const Dom& arguments);
    void setSummary(const Dom& text);

    QComboBox* categoryList() const { return m_categories; }
    QListWidget* resultList() const { return m_results; }
    QLabel* summaryLabel() const { return m_summary; }

private:
    // Reports each result the list shows, top to bottom.
    void reportShownResults();

    QComboBox* m_categories = nullptr;
    QListWidget* m_results = nullptr;
    QLabel* m_summary = nullptr;
    bool m_filling = false;
};

} // namespace kvon
