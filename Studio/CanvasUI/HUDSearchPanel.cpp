/*
 * Shows search results in Qt widgets and turns user actions into commands through raiseCommand.
 * Data comes in through the setters, which rebuild the widgets from argument arrays. A result's
 * key is stored on its list item in setResults, and the selection, scroll and double-click
 * handlers read it back from there. The m_filling flag is shared between setResults and these
 * reports, so that rebuilding the list does not look like a user moving through it.
 */
#include "HUDSearchPanel.h"

#include <Studio/Search/SearchManager.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvon {

namespace {

// Reads back the "class:feature" key that setResults stored on the item; a null item gives an
// empty key.
std::string hudSearchKey(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

// A value that is not a string becomes an empty text, so a malformed argument leaves a blank
// instead of reaching asString.
QString hudSearchText(const Dom& value)
{
    return value.isString() ? QString::fromStdString(value.asString()) : QString();
}

} // namespace

HUDSearchPanel::HUDSearchPanel(FlarexMovie* movie, QWidget* parent) : HUDPanel(movie, "Search.swf", parent)
{
    setTitle(tr("Search"));
    m_categories = new QComboBox(content());
    m_categories->setObjectName(QStringLiteral("SearchCategories"));
    m_categories->setToolTip(tr("Choose search category."));
    contentLayout()->addWidget(m_categories);

    m_results = new QListWidget(content());
    m_results->setObjectName(QStringLiteral("SearchResults"));
    m_results->setUniformItemSizes(true);
    contentLayout()->addWidget(m_results, 1);

    m_summary = new QLabel(content());
    m_summary->setObjectName(QStringLiteral("SearchSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    contentLayout()->addWidget(m_summary);

    // The activated signal comes from a user's choice, not from code, so clear and setCurrentIndex
    // in setCategories raise no command.
    connect(m_categories, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        Dom arguments = Dom::Array();
        arguments.append(m_categories->itemText(index).toUtf8().toStdString());
        raiseCommand("ID_Search_Category_Change", arguments);
    });
    // Handles keyboard moves as well as clicks. The item is null when the current one goes away,
    // and there is nothing to select then.
    connect(m_results, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (m_filling || !item)
            return;
        Dom hint = Dom::Array();
        hint.append(hudSearchKey(item));
        // Positions in the hint count from 1, while list rows count from 0: the first row is sent
        // as 1.
        hint.append(m_results->row(item) + 1);
        raiseCommand("ID_Update_SearchResultHint", hint);
        Dom select = Dom::Array();
        select.append(hudSearchKey(item));
        raiseCommand("ID_Select_ResultItem", select);
    });
    // The list shows as many results at a time as the search marks with
    // bubbles, and tells the search which ones as it scrolls.
    connect(m_results->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { reportShownResults(); });
    connect(m_results, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Dom zoom = Dom::Array();
        zoom.append(hudSearchKey(item));
        raiseCommand("ID_Zoom_ResultItem", zoom);
    });
}

HUDSearchPanel::~HUDSearchPanel() = default;

void HUDSearchPanel::setCategories(const Dom& arguments)
{
    m_categories->clear();
    if (!arguments.isArray() || arguments.size() == 0)
        return;
    const QString current = hudSearchText(arguments[0]);
    // Element 0 names the current category and is not an entry itself. For ["Roads", "All",
    // "Roads"] the list gets "All" and "Roads", and row 1 is chosen.
    for (size_t i = 1; i < arguments.size(); ++i)
        m_categories->addItem(hudSearchText(arguments[i]));
    // findText gives -1 for a name that is not in the list, which leaves the box with no choice.
    m_categories->setCurrentIndex(m_categories->findText(current));
}

void HUDSearchPanel::setResults(const Dom& arguments)
{
    // Clearing and adding items can change the current item and the scroll bar; the flag mutes
    // both handlers until the list is complete.
    m_filling = true;
    m_results->clear();
    // Integer division drops an incomplete tail: 14 values make 2 results, and the last 2 values
    // are ignored. An argument that is not an array just empties the list.
    const size_t count = arguments.isArray() ? arguments.size() / 6 : 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * 6;
        const int64_t featureId = arguments[at].asInt(-1);
        const QString name = hudSearchText(arguments[at + 1]);
        const QString description = hudSearchText(arguments[at + 2]);
        const int64_t classId = arguments[at + 3].asInt(-1);
        const QString className = hudSearchText(arguments[at + 4]);
        // A result without a name is labelled by class and feature id, such as "Road 12". Passing
        // the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(name.isEmpty() ? QStringLiteral("%1 %2").arg(className).arg(featureId) : name,
                                         m_results);
        item->setToolTip(description.isEmpty() ? className : description + QLatin1Char('\n') + className);
        // The class id comes first: class 3 with feature 12 gives "3:12". The commands send this
        // key as it is, so its format must match what their receivers expect.
        item->setData(Qt::UserRole, QStringLiteral("%1:%2").arg(classId).arg(featureId));
    }
    // The row height is measured on row 0, so there must be one. An empty result keeps the height
    // limit set before.
    if (count > 0)
        m_results->setMaximumHeight(SearchManager::MaxResultWindow * m_results->sizeHintForRow(0)
                                    + 2 * m_results->frameWidth());
    m_filling = false;
}

// Finds the visible rows from the items under the viewport's top and bottom left corners, then
// raises one hint per row.
void HUDSearchPanel::reportShownResults()
{
    if (m_filling || m_results->count() == 0)
        return;
    const QRect area = m_results->viewport()->rect();
    const QModelIndex top = m_results->indexAt(area.topLeft());
    if (!top.isValid())
        return;
    const QModelIndex bottom = m_results->indexAt(area.bottomLeft());
    // No item lies under the bottom corner when the rows end above it. With 3 rows in a space for
    // 5, the last row is then 2.
    const int last = bottom.isValid() ? bottom.row() : m_results->count() - 1;
    for (int row = top.row(); row <= last; ++row) {
        Dom hint = Dom::Array();
        hint.append(hudSearchKey(m_results->item(row)));
        hint.append(row + 1);
        raiseCommand("ID_Update_SearchResultHint", hint);
    }
}

void HUDSearchPanel::setSummary(const Dom& text)
{
    // Takes the text bare or as the first element of an array. An empty array is passed on as it
    // is and gives an empty summary.
    m_summary->setText(hudSearchText(text.isArray() && text.size() > 0 ? text[0] : text));
}

} // namespace kvon
