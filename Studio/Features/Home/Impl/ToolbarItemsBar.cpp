#include "ToolbarItemsBar.h"

#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <UIPlatform/Qt/ImageConversion.h>
#include <UIPlatform/Resources/IResourceRenderer.h>

#include <Oriv_Image/IImage.h>

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace kvon {

namespace {

constexpr int kToolbarItemIconSize = 20;

QString toolbarItemText(const ToolbarItemsBar::Item& item)
{
    return QString::fromStdString(item.text()->getValue().asString());
}

bool toolbarItemEnabled(const ToolbarItemsBar::Item& item)
{
    return item.enabled()->getValue().asBool(true);
}

// The icon folder's picture of the item's icon name, where it has one.
QIcon toolbarItemIcon(const ToolbarItemsBar::Item& item)
{
    const std::string name = item.icon()->getValue().asString();
    if (name.empty())
        return QIcon();
    IResourceRenderer::Settings size;
    size.width = kToolbarItemIconSize;
    size.height = kToolbarItemIconSize;
    if (const std::unique_ptr<IImage> image = IResourceRenderer::Render("svg", name, size, false))
        return QIcon(ImageConversion::ConvertToQPixmap(image.get()));
    return QIcon();
}

// From the event loop: the item's command may hide the home screen and
// this bar with it while the button is still busy with the click.
void toolbarItemActivate(const std::weak_ptr<ToolbarItemsBar::Item>& weak)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [weak] {
        const std::shared_ptr<ToolbarItemsBar::Item> item = weak.lock();
        if (item && toolbarItemEnabled(*item))
            item->clicked.emit(true);
    });
}

} // namespace

ToolbarItemsBar::ToolbarItemsBar(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

ToolbarItemsBar::~ToolbarItemsBar()
{
    m_itemCreated.disconnect(false);
    signals::disconnect_all(m_itemConnections, false);
}

void ToolbarItemsBar::showItems(const std::shared_ptr<Item>& leading, uiplatform::toolbar::ToolbarContext& context)
{
    m_itemCreated.disconnect(false);
    m_leading = leading;
    m_context = &context;
    m_itemCreated = context.itemCreated.connect([this](const std::shared_ptr<Item>&) { scheduleRebuild(); });
    rebuild();
}

void ToolbarItemsBar::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

void ToolbarItemsBar::rebuild()
{
    m_rebuildPending = false;
    // An open menu runs inside its button's press: the bar waits for it to
    // close rather than delete the button under it.
    for (QToolButton* button : m_buttons)
        if (const QMenu* menu = button->menu(); menu && menu->isVisible()) {
            m_rebuildPending = true;
            QTimer::singleShot(50, this, [this] { rebuild(); });
            return;
        }
    signals::disconnect_all(m_itemConnections, false);
    for (QToolButton* button : m_buttons) {
        m_layout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_shown.clear();

    std::vector<std::shared_ptr<Item>> items;
    if (m_leading)
        items.push_back(m_leading);
    if (m_context)
        for (const std::shared_ptr<Item>& item : m_context->getMainItems())
            items.push_back(item);
    for (const std::shared_ptr<Item>& item : items)
        m_buttons.push_back(addButton(item));
}

std::vector<QToolButton*> ToolbarItemsBar::buttons() const
{
    return m_buttons;
}

void ToolbarItemsBar::watch(const std::shared_ptr<Item>& item)
{
    m_shown.push_back(item);
    const auto changed = [this](const Platform::Properties::Property*, const Dom&) { scheduleRebuild(); };
    for (const char* name : {"text", "icon", "enabled", "tooltip"})
        if (const std::shared_ptr<Platform::Properties::Property> property = item->getProperty(name))
            m_itemConnections += property->valueChanged.connect(changed);
}

QToolButton* ToolbarItemsBar::addButton(const std::shared_ptr<Item>& item)
{
    watch(item);
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromStdString(item->getId()));
    button->setText(toolbarItemText(*item));
    button->setToolTip(QString::fromStdString(item->getToolTip()));
    button->setIcon(toolbarItemIcon(*item));
    button->setIconSize(QSize(kToolbarItemIconSize, kToolbarItemIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(toolbarItemEnabled(*item));
    m_layout->addWidget(button);

    const std::vector<std::shared_ptr<Item>> subItems = item->getSubItems();
    if (subItems.empty()) {
        const std::weak_ptr<Item> weak = item;
        connect(button, &QToolButton::clicked, button, [weak] { toolbarItemActivate(weak); });
        return button;
    }
    // An item with sub-items opens them as a menu, as the movie did.
    auto* menu = new QMenu(button);
    for (const std::shared_ptr<Item>& sub : subItems) {
        watch(sub);
        QAction* entry = menu->addAction(toolbarItemIcon(*sub), toolbarItemText(*sub));
        entry->setObjectName(QString::fromStdString(sub->getId()));
        entry->setToolTip(QString::fromStdString(sub->getToolTip()));
        entry->setEnabled(toolbarItemEnabled(*sub));
        const std::weak_ptr<Item> weak = sub;
        connect(entry, &QAction::triggered, button, [weak] { toolbarItemActivate(weak); });
    }
    menu->setToolTipsVisible(true);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

} // namespace kvon
