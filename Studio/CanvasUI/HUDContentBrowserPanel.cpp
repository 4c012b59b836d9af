/*
 * Keeps one list of style and part items and, beside it, the collection descriptions that fill the
 * type box. The load calls add items and then run applyFilter, which hides what the chosen
 * collection and the filter text exclude; hidden items stay in the list, so lookups by name still
 * find them. A change of collections or facets goes through rebuildTypes, which refills the box
 * and then filters. Clicks go the other way: hudBrowserItem turns the item into a content type and
 * a name, which are raised as a command. HudBrowserPartRole tells parts from styles throughout.
 */
#include "HUDContentBrowserPanel.h"

#include <Oriv_CoreAPI/StylesUtils.h>

#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {

// What an item carries besides its key (Qt::UserRole: a style id or a
// part's item id).
enum HudBrowserRole {
    HudBrowserPartRole = Qt::UserRole + 1,
    HudBrowserCollectionRole,
    HudBrowserIdentifierRole,
    HudBrowserReferenceRole,
    HudBrowserImageRole,
};

// Takes a bare string or an array that begins with one: "Road" and ["Road", "x"] both give Road. A
// number, an object or an empty array gives an empty string, so callers need no type check of
// their own.
QString hudBrowserText(const Dom& value)
{
    const Dom& text = value.isArray() && value.size() > 0 ? value[0] : value;
    return text.isString() ? QString::fromStdString(text.asString()) : QString();
}

bool hudBrowserIsPart(const QListWidgetItem* item)
{
    // loadStyles leaves this role unset, and an unset role reads as false, so a style needs no
    // mark of its own.
    return item->data(HudBrowserPartRole).toBool();
}

// A part is named by its identifier, or by its item id when it has none.
Dom hudBrowserItem(const QListWidgetItem* item)
{
    // The order is type, then name. A part with item id "Lib/Bench" and identifier "B-7" gives
    // ["Type.Content.LibraryPart", "B-7"].
    Dom arguments = Dom::Array();
    QString name = item->data(Qt::UserRole).toString();
    if (hudBrowserIsPart(item)) {
        arguments.append(HUDContentBrowserPanel::CONTENT_TYPE_LIBRARY_PART);
        const QString identifier = item->data(HudBrowserIdentifierRole).toString();
        if (!identifier.isEmpty())
            name = identifier;
    } else {
        arguments.append(HUDContentBrowserPanel::CONTENT_TYPE_STYLE);
    }
    arguments.append(name.toUtf8().toStdString());
    return arguments;
}

// The style type an id belongs to: its first segment, or the one after the
// "Default/" catalogue of the class defaults.
QString hudBrowserStyleType(const QString& id)
{
    // The result has to equal the "id" of the style's collection, because applyFilter and
    // setActiveStyle compare the two as plain text.
    QString type = QString::fromStdWString(StylesUtils::StyleTypeName(id.toStdWString()));
    if (type == QLatin1String("InstancedModel")) // the other name of "3D Model"
        type = QStringLiteral("3D Model");
    return type;
}

bool hudBrowserIsPartCollection(const Dom& collection)
{
    return hudBrowserText(collection["type"]) == QLatin1String(HUDContentBrowserPanel::CONTENT_TYPE_LIBRARY_PART);
}

} // namespace

HUDContentBrowserPanel::HUDContentBrowserPanel(FlarexMovie* movie, QWidget* parent)
    : HUDPanel(movie, "ContentBrowser.swf", parent)
{
    setTitle(tr("Content"));
    m_title = new QLabel(content());
    m_title->setObjectName(QStringLiteral("ContentBrowserTitle"));
    m_title->setTextFormat(Qt::PlainText);
    contentLayout()->addWidget(m_title);

    m_types = new QComboBox(content());
    m_types->setObjectName(QStringLiteral("ContentBrowserTypes"));
    contentLayout()->addWidget(m_types);

    m_filter = new QLineEdit(content());
    m_filter->setObjectName(QStringLiteral("ContentBrowserFilter"));
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    contentLayout()->addWidget(m_filter);

    m_styles = new QListWidget(content());
    m_styles->setObjectName(QStringLiteral("ContentBrowserStyles"));
    contentLayout()->addWidget(m_styles, 1);

    // Both inputs end in applyFilter, so a change made from code, as in setFilter or
    // setActiveStyle, filters the list just as the user's does.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(m_types, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyFilter(); });
    connect(m_styles, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { raiseCommand("ID_CONTENT_ITEM_SELECTED", hudBrowserItem(item)); });
    connect(m_styles, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { raiseCommand("ID_CONTENT_ITEM_SELECTED", hudBrowserItem(item)); });
    connect(m_styles, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        raiseCommand("ID_CONTENT_ITEM_DOUBLE_CLICKED", hudBrowserItem(item));
    });
    // Closing is asked for by command; the HUD's handler answers by toggling the panel off.
    connect(this, &HUDPanel::closeRequested, this,
            [this] { raiseCommand("ID_CLOSE_CONTENT_BROWSER", Dom::Array()); });
}

HUDContentBrowserPanel::~HUDContentBrowserPanel() = default;

// Parts are skipped, so a part whose item id equals a style id neither keeps loadStyles from
// adding that style nor gets deleted by removeStyles.
QListWidgetItem* HUDContentBrowserPanel::findStyle(const QString& id) const
{
    for (int i = 0; i < m_styles->count(); ++i)
        if (!hudBrowserIsPart(m_styles->item(i)) && m_styles->item(i)->data(Qt::UserRole).toString() == id)
            return m_styles->item(i);
    return nullptr;
}

QListWidgetItem* HUDContentBrowserPanel::findItem(const QString& name) const
{
    // An item without an identifier or reference reads as an empty string under that role, so an
    // empty name would match the first such item.
    if (name.isEmpty())
        return nullptr;
    // The role is the outer loop: a match on the key anywhere in the list wins over an identifier
    // match higher up, and an identifier wins over a style reference.
    for (int role : {int(Qt::UserRole), int(HudBrowserIdentifierRole), int(HudBrowserReferenceRole)})
        for (int i = 0; i < m_styles->count(); ++i)
            if (m_styles->item(i)->data(role).toString() == name)
                return m_styles->item(i);
    return nullptr;
}

void HUDContentBrowserPanel::dropItems(const std::function<bool(const QListWidgetItem*)>& which)
{
    // Runs backwards because taking item i shifts down those after it. takeItem hands ownership to
    // the caller, hence the delete.
    for (int i = m_styles->count() - 1; i >= 0; --i)
        if (which(m_styles->item(i)))
            delete m_styles->takeItem(i);
}

// Builds the new list in kept and stores it at the end. With A and B held, a false flag and B and
// C given, the result is A, B, C, with B the new one. A missing or non-text second argument counts
// as an empty list, so with a true flag it just clears the styles and their collections.
void HUDContentBrowserPanel::initStyleCollection(const Dom& arguments)
{
    const bool whole = arguments.isArray() && arguments.size() > 0 && arguments[0].asBool(false);
    const Dom& text = arguments.isArray() && arguments.size() > 1 ? arguments[1] : Dom();
    Dom given = text.isString() ? Dom::FromJson(text.asString()) : Dom();
    if (!given.isArray())
        given = Dom::Array();
    if (!m_typeObjects.isArray())
        m_typeObjects = Dom::Array();

    // The collections that stay, and the items that go with those replaced.
    std::vector<QString> replaced;
    for (size_t i = 0; i < given.size(); ++i)
        if (given[i].isObject())
            replaced.push_back(hudBrowserText(given[i]["id"]));
    const auto isReplaced = [&replaced](const QString& id) {
        return std::find(replaced.begin(), replaced.end(), id) != replaced.end();
    };
    Dom kept = Dom::Array();
    for (size_t i = 0; i < m_typeObjects.size(); ++i) {
        const Dom& held = m_typeObjects[i];
        const bool part = hudBrowserIsPartCollection(held);
        // A true flag drops a style collection even if it is not given again; a part collection
        // goes only when one with its id is given.
        if ((whole && !part) || isReplaced(hudBrowserText(held["id"])))
            continue;
        kept.append(held);
    }
    if (whole) {
        dropItems([](const QListWidgetItem* item) { return !hudBrowserIsPart(item); });
    } else {
        dropItems([&isReplaced](const QListWidgetItem* item) {
            return hudBrowserIsPart(item) && isReplaced(item->data(HudBrowserCollectionRole).toString());
        });
    }
    for (size_t i = 0; i < given.size(); ++i)
        if (given[i].isObject())
            kept.append(given[i]);
    m_typeObjects = kept;
    rebuildTypes();
}

void HUDContentBrowserPanel::rebuildTypes()
{
    // Without the blocker, clearing and refilling the box would run applyFilter on a half-built
    // list. The first entry added becomes the current one, and the filter runs once at the end.
    const QSignalBlocker blocker(m_types);
    m_types->clear();
    const auto add = [this](const Dom& type) {
        const QString id = hudBrowserText(type["id"]);
        const QString name = hudBrowserText(type["name"]);
        // Icons come as "img://qrc/<path>": the path in the application's resources.
        const QString icon = hudBrowserText(type["icon"]);
        const QLatin1String resource("img://qrc/");
        m_types->addItem(icon.startsWith(resource) ? QIcon(QStringLiteral(":/") + icon.mid(resource.size())) : QIcon(),
                         name.isEmpty() ? id : name, id);
    };
    if (m_facets.empty()) {
        for (size_t i = 0; i < m_typeObjects.size(); ++i)
            if (m_typeObjects[i].isObject())
                add(m_typeObjects[i]);
    } else {
        // In the order the facets name them: the first is shown first.
        for (const std::string& facet : m_facets)
            for (size_t i = 0; i < m_typeObjects.size(); ++i)
                if (m_typeObjects[i].isObject() && hudBrowserText(m_typeObjects[i]["id"]).toStdString() == facet) {
                    add(m_typeObjects[i]);
                    // One entry per facet, even if two held collections share the id. A facet that
                    // matches no held collection adds nothing.
                    break;
                }
    }
    applyFilter();
}

void HUDContentBrowserPanel::loadStyles(const Dom& arguments)
{
    if (!arguments.isArray())
        return;
    // Entry 0 is the flag, so the ids start at 1. Empty ids and styles already listed are skipped,
    // which makes a repeated load harmless.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const QString id = hudBrowserText(arguments[i]);
        if (id.isEmpty() || findStyle(id))
            continue;
        // Constructing the item with the list as its parent appends it and gives the list
        // ownership.
        auto* item = new QListWidgetItem(id, m_styles);
        item->setData(Qt::UserRole, id);
        item->setData(HudBrowserCollectionRole, hudBrowserStyleType(id));
    }
    applyFilter();
}

void HUDContentBrowserPanel::loadContentStyles(const Dom& arguments)
{
    if (!arguments.isArray() || arguments.size() == 0)
        return;
    const bool replace = arguments[0].asBool(false);
    // Counts whole groups of four after the flag. With 10 entries, 1 + 9 / 4 * 4 is 9, so groups
    // start at 1 and 5 and the leftover entry 9 is ignored; this keeps i + 3 in range.
    const size_t end = 1 + (arguments.size() - 1) / 4 * 4;
    if (replace) {
        std::vector<QString> collections;
        for (size_t i = 1; i < end; i += 4)
            collections.push_back(hudBrowserText(arguments[i]).section(QLatin1Char('/'), 0, 0));
        // The old parts must go before the new ones are added, since both carry the same
        // collection and the new ones would be dropped too.
        dropItems([&collections](const QListWidgetItem* item) {
            return hudBrowserIsPart(item)
                   && std::find(collections.begin(), collections.end(),
                                item->data(HudBrowserCollectionRole).toString())
                          != collections.end();
        });
    }
    for (size_t i = 1; i < end; i += 4) {
        const QString id = hudBrowserText(arguments[i]);
        if (id.isEmpty())
            continue;
        // The collection's id heads the item id; the rest is what the user reads.
        const int slash = id.indexOf(QLatin1Char('/'));
        // "Lib/Seats/Bench" is shown as "Seats/Bench" and belongs to "Lib"; an id without a slash
        // serves as both text and collection.
        auto* item = new QListWidgetItem(slash < 0 ? id : id.mid(slash + 1), m_styles);
        item->setData(Qt::UserRole, id);
        item->setData(HudBrowserPartRole, true);
        item->setData(HudBrowserCollectionRole, slash < 0 ? id : id.left(slash));
        item->setData(HudBrowserImageRole, hudBrowserText(arguments[i + 1]));
        item->setData(HudBrowserIdentifierRole, hudBrowserText(arguments[i + 2]));
        item->setData(HudBrowserReferenceRole, hudBrowserText(arguments[i + 3]));
        // setStyleView reaches the items present when it is called, so a later item needs the
        // current view applied here.
        applyView(item);
    }
    applyFilter();
}

void HUDContentBrowserPanel::removeStyles(const Dom& arguments)
{
    if (!arguments.isArray() || arguments.size() < 2)
        return;
    // Deleting a list item also takes it out of its list; an unknown id gives a null pointer, on
    // which delete does nothing.
    delete findStyle(hudBrowserText(arguments[1]));
}

void HUDContentBrowserPanel::removeCatalogs(const Dom& arguments)
{
    if (!arguments.isArray() || arguments.size() < 2)
        return;
    const QString name = hudBrowserText(arguments[1]);
    if (name.isEmpty())
        return;
    // The slash keeps the removal of "City" from taking the styles of "CityPark" as well.
    const QString prefix = name + QLatin1Char('/');
    dropItems([&prefix](const QListWidgetItem* item) {
        return !hudBrowserIsPart(item) && item->data(Qt::UserRole).toString().startsWith(prefix);
    });
}

void HUDContentBrowserPanel::setStyleFacets(const Dom& arguments)
{
    m_facets.clear();
    if (arguments.isString())
        m_facets.push_back(arguments.asString());
    else if (arguments.isArray())
        for (size_t i = 0; i < arguments.size(); ++i)
            if (arguments[i].isString())
                m_facets.push_back(arguments[i].asString());
    // Only the collections the caller takes are offered (all when it names none).
    rebuildTypes();
}

void HUDContentBrowserPanel::setActiveStyle(const Dom& style)
{
    QListWidgetItem* item = findItem(hudBrowserText(style));
    if (item) {
        // Show the active item's own collection when it is offered.
        const int type = m_types->findData(item->data(HudBrowserCollectionRole).toString());
        // If the index changes, the box's signal runs applyFilter, so that collection's items are
        // unhidden before the scroll below.
        if (type >= 0)
            m_types->setCurrentIndex(type);
    }
    const QSignalBlocker blocker(m_styles);
    // A name that is empty or not found gives null here, which leaves the list without a current
    // item.
    m_styles->setCurrentItem(item);
    if (item)
        m_styles->scrollToItem(item);
}

void HUDContentBrowserPanel::setStyleView(const Dom& view)
{
    m_thumbnails = hudBrowserText(view) == QLatin1String(VIEW_THUMB_AND_TEXT);
    // An invalid QSize returns the icon size to the widget style's default.
    m_styles->setIconSize(m_thumbnails ? QSize(64, 64) : QSize());
    for (int i = 0; i < m_styles->count(); ++i)
        applyView(m_styles->item(i));
}

void HUDContentBrowserPanel::applyView(QListWidgetItem* item) const
{
    const QString image = item->data(HudBrowserImageRole).toString();
    item->setIcon(m_thumbnails && !image.isEmpty() ? QIcon(image) : QIcon());
}

void HUDContentBrowserPanel::markDoubleClicked(const Dom& style)
{
    const QListWidgetItem* chosen = findItem(hudBrowserText(style));
    for (int i = 0; i < m_styles->count(); ++i) {
        QListWidgetItem* item = m_styles->item(i);
        QFont font = item->font();
        // Set on every item, so the mark leaves the former choice; a name that is not found leaves
        // no item bold.
        font.setBold(item == chosen);
        item->setFont(font);
    }
}

void HUDContentBrowserPanel::setFilter(const Dom& text)
{
    // A text that differs from the present one makes the field emit textChanged, which runs
    // applyFilter.
    m_filter->setText(hudBrowserText(text));
}

void HUDContentBrowserPanel::setBrowserTitle(const Dom& title)
{
    m_title->setText(hudBrowserText(title));
}

void HUDContentBrowserPanel::setCloseTooltip(const Dom& text)
{
    m_closeTooltip = hudBrowserText(text);
    if (QWidget* close = findChild<QWidget*>(QStringLiteral("PanelClose")))
        close->setToolTip(m_closeTooltip.isEmpty() ? tr("Close") : m_closeTooltip);
}

void HUDContentBrowserPanel::applyFilter()
{
    const QString filter = m_filter->text();
    // Only the items of the chosen collection are offered (all while none is listed).
    const QString type = m_types->currentIndex() >= 0 ? m_types->currentData().toString() : QString();
    for (int i = 0; i < m_styles->count(); ++i) {
        QListWidgetItem* item = m_styles->item(i);
        const bool otherType = !type.isEmpty() && item->data(HudBrowserCollectionRole).toString() != type;
        // An item must pass both tests. With "Road" chosen and "asph" typed, "Road/Asphalt" stays
        // visible, as case is ignored.
        item->setHidden(otherType || (!filter.isEmpty() && !item->text().contains(filter, Qt::CaseInsensitive)));
    }
}

} // namespace kvon
