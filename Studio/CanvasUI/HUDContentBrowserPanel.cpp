#include "HUDContentBrowserPanel.h"

#include <Oriv_CoreAPI/StylesUtils.h>

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kvon {

namespace {

QString hudBrowserText(const Dom& value)
{
    const Dom& text = value.isArray() && value.size() > 0 ? value[0] : value;
    return text.isString() ? QString::fromStdString(text.asString()) : QString();
}

Dom hudBrowserItem(const char* type, const QListWidgetItem* item)
{
    Dom arguments = Dom::Array();
    arguments.append(type);
    arguments.append(item->data(Qt::UserRole).toString().toUtf8().toStdString());
    return arguments;
}

// The style type an id belongs to: its first segment, or the one after the
// "Default/" catalogue of the class defaults.
QString hudBrowserStyleType(const QString& id)
{
    QString type = QString::fromStdWString(StylesUtils::StyleTypeName(id.toStdWString()));
    if (type == QLatin1String("InstancedModel")) // the other name of "3D Model"
        type = QStringLiteral("3D Model");
    return type;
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

    connect(m_filter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(m_types, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyFilter(); });
    connect(m_styles, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        raiseCommand("ID_CONTENT_ITEM_SELECTED", hudBrowserItem(CONTENT_TYPE_STYLE, item));
    });
    connect(m_styles, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        raiseCommand("ID_CONTENT_ITEM_SELECTED", hudBrowserItem(CONTENT_TYPE_STYLE, item));
    });
    connect(m_styles, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        raiseCommand("ID_CONTENT_ITEM_DOUBLE_CLICKED", hudBrowserItem(CONTENT_TYPE_STYLE, item));
    });
    connect(this, &HUDPanel::closeRequested, this,
            [this] { raiseCommand("ID_CLOSE_CONTENT_BROWSER", Dom::Array()); });
}

HUDContentBrowserPanel::~HUDContentBrowserPanel() = default;

QListWidgetItem* HUDContentBrowserPanel::findStyle(const QString& id) const
{
    for (int i = 0; i < m_styles->count(); ++i)
        if (m_styles->item(i)->data(Qt::UserRole).toString() == id)
            return m_styles->item(i);
    return nullptr;
}

void HUDContentBrowserPanel::initStyleCollection(const Dom& arguments)
{
    m_styles->clear();
    const Dom& text = arguments.isArray() && arguments.size() > 1 ? arguments[1] : Dom();
    m_typeObjects = text.isString() ? Dom::FromJson(text.asString()) : Dom();
    if (!m_typeObjects.isArray())
        m_typeObjects = Dom::Array();
    rebuildTypes();
}

void HUDContentBrowserPanel::rebuildTypes()
{
    m_types->clear();
    for (size_t i = 0; i < m_typeObjects.size(); ++i) {
        const Dom& type = m_typeObjects[i];
        if (!type.isObject())
            continue;
        const QString id = hudBrowserText(type["id"]);
        if (!m_facets.empty() && m_facets.count(id.toStdString()) == 0)
            continue;
        const QString name = hudBrowserText(type["name"]);
        m_types->addItem(name.isEmpty() ? id : name, id);
    }
    applyFilter();
}

void HUDContentBrowserPanel::loadStyles(const Dom& arguments)
{
    if (!arguments.isArray())
        return;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const QString id = hudBrowserText(arguments[i]);
        if (id.isEmpty() || findStyle(id))
            continue;
        auto* item = new QListWidgetItem(id, m_styles);
        item->setData(Qt::UserRole, id);
    }
    applyFilter();
}

void HUDContentBrowserPanel::removeStyles(const Dom& arguments)
{
    if (!arguments.isArray() || arguments.size() < 2)
        return;
    delete findStyle(hudBrowserText(arguments[1]));
}

void HUDContentBrowserPanel::removeCatalogs(const Dom& arguments)
{
    if (!arguments.isArray() || arguments.size() < 2)
        return;
    const QString name = hudBrowserText(arguments[1]);
    if (name.isEmpty())
        return;
    const QString prefix = name + QLatin1Char('/');
    for (int i = m_styles->count() - 1; i >= 0; --i)
        if (m_styles->item(i)->data(Qt::UserRole).toString().startsWith(prefix))
            delete m_styles->takeItem(i);
}

void HUDContentBrowserPanel::setStyleFacets(const Dom& arguments)
{
    m_facets.clear();
    if (arguments.isArray())
        for (size_t i = 0; i < arguments.size(); ++i)
            if (arguments[i].isString())
                m_facets.insert(arguments[i].asString());
    // Only the types the tool takes are offered (all when it names none).
    rebuildTypes();
}

void HUDContentBrowserPanel::setActiveStyle(const Dom& style)
{
    QListWidgetItem* item = findStyle(hudBrowserText(style));
    if (item) {
        // Show the active style's own type when the tool offers it.
        const int type = m_types->findData(hudBrowserStyleType(item->data(Qt::UserRole).toString()));
        if (type >= 0)
            m_types->setCurrentIndex(type);
    }
    const QSignalBlocker blocker(m_styles);
    m_styles->setCurrentItem(item);
    if (item)
        m_styles->scrollToItem(item);
}

void HUDContentBrowserPanel::markDoubleClicked(const Dom& style)
{
    const QString id = hudBrowserText(style);
    for (int i = 0; i < m_styles->count(); ++i) {
        QListWidgetItem* item = m_styles->item(i);
        QFont font = item->font();
        font.setBold(item->data(Qt::UserRole).toString() == id);
        item->setFont(font);
    }
}

void HUDContentBrowserPanel::setFilter(const Dom& text)
{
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
    // Only the styles of the chosen type are offered (all while no type is listed).
    const QString type = m_types->currentIndex() >= 0 ? m_types->currentData().toString() : QString();
    for (int i = 0; i < m_styles->count(); ++i) {
        QListWidgetItem* item = m_styles->item(i);
        const bool otherType =
            !type.isEmpty() && hudBrowserStyleType(item->data(Qt::UserRole).toString()) != type;
        item->setHidden(otherType || (!filter.isEmpty() && !item->text().contains(filter, Qt::CaseInsensitive)));
    }
}

} // namespace kvon
