#include "OptionsWidget.h"

#include "FendraProjectFilterWidget.h"
#include "OptionsQWidget.h"
#include "ProgressIndicator.h"
#include "RefreshButton.h"
#include "ToolbarWidget.h"

#include <Framework/KvonApplication.h>

#include <UIPlatform/API/SearchBox.h>
#include <UIPlatform/API/SlideMenu.h>

#include <Oriv_Application/IFeatureOpCheck.h>
#include <Oriv_ServiceFoundation/Service.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>

#include <algorithm>

namespace kvon {

namespace {

// The search box's width where the strip has room to spare (the width the
// panel's sharing of the width counts with).
constexpr int kOptionsSearchBoxWidth = 200;

// The strip's wide spacer squeezes its neighbours to their minimum: the
// search box keeps its width, and its field keeps room for its whole hint.
void optionsKeepSearchBoxWidth(QWidget& box)
{
    // Measured in the fonts its style sheet gives it.
    box.ensurePolished();
    if (auto* field = box.findChild<QLineEdit*>(QStringLiteral("m_Text"))) {
        field->ensurePolished();
        const QMargins text = field->textMargins();
        const QMargins contents = field->contentsMargins();
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        // QLineEdit's own horizontal margin is 2 pixels on each side.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(field->placeholderText()) + text.left()
                               + text.right() + contents.left() + contents.right() + 2 * frame + 2 * 2 + 1);
    }
    box.setMinimumWidth(std::max(kOptionsSearchBoxWidth, box.minimumSizeHint().width()));
}

} // namespace

using uiplatform::controls::SearchBox;
using uiplatform::controls::SlideMenu;

OptionsWidget::OptionsWidget(uiplatform::widget::UIObject* parent, StudioMainWindow* mainWindow, QWidget* host)
    : QtHostWidget(std::make_unique<OptionsQWidget>(), L"home/Options.qss", std::string())
{
    if (host)
        form()->setParent(host);
    // The menus are made under the widget whose layout shows them.
    QWidget* menuHost = form()->form().BottomOptionsLayout->parentWidget();
    m_creationMenu =
        std::make_shared<SlideMenu>(this, "creationMenu", L"home/FlyoutMenuCreate.qss", std::wstring(), menuHost);
    m_sortMenu = std::make_shared<SlideMenu>(this, "sortMenu", L"home/FlyoutMenuSort.qss", std::wstring(), menuHost);
    const std::string parentUri = parent ? parent->getURI(false) : std::string();
    m_toolbar = std::make_shared<ToolbarWidget>(parentUri + "options/toolbar", mainWindow);
    m_searchBox = std::make_shared<SearchBox>("search", L"home/SearchBox.qss", this);
    m_projectFilter = std::make_shared<FendraProjectFilterWidget>(
        "m_projectFilter", L"home/FendraProjectsFilter.qss", L"home/FendraProjectsFilterDropdown.qss", this,
        m_searchBox.get());
    m_progressIndicator = std::make_unique<ProgressIndicator>(L"home/ProgressIndicator.qss");
    m_refreshButton = std::make_unique<RefreshButton>(this);

    setParent(parent);
    setName("options");
    setURI("gui://home/options");
    buildURI();

    OptionsQWidget* widget = form();
    const OptionsQWidget::Form& ui = widget->form();
    IFeatureOpCheck& support = Service::GetFendraSupport();

    m_title = new QLabel(widget);
    m_title->setText(QCoreApplication::translate("kvon::OptionsQWidget", "My Models"));
    m_title->setObjectName(QStringLiteral("m_titleLabel"));
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_title->setVisible(support.isFalse());
    ui.FrontOptionsLayout->addWidget(m_title);
    QWidget* filter = m_projectFilter->getQWidget();
    ui.FrontOptionsLayout->addWidget(filter);
    filter->setVisible(support.isTrue());
    m_connections.push_back(support.stateChanged.connect([this](IFeatureOpCheck*) { onFendraSupportChanged(); }));

    ui.topOptionsLayout->insertWidget(0, m_toolbar->getQWidget());
    m_toolbar->getQWidget()->setVisible(support.isFalse());
    m_connections.push_back(support.stateChanged.connect([this](IFeatureOpCheck* check) {
        if (m_toolbar && m_toolbar->getQWidget())
            m_toolbar->getQWidget()->setVisible(check && check->isFalse());
    }));

    addSlideMenu(m_creationMenu, "Home/CreationOptionsCollapsed");
    addSlideMenu(m_sortMenu, "Home/SortOptionsCollapsed");
    ui.BottomOptionsLayout->addWidget(m_searchBox->getQWidget());
    optionsKeepSearchBoxWidth(*m_searchBox->getQWidget());

    m_connections.push_back(widget->resized.connect([this] { updateFrontOptionsWidth(); }));
    m_connections.push_back(m_projectFilter->projectChanged.connect([this](const std::string&) { updateFrontOptionsWidth(); }));
    m_connections.push_back(m_creationMenu->animationFinished.connect([this] { updateFrontOptionsWidth(); }));
    m_connections.push_back(m_sortMenu->animationFinished.connect([this] { updateFrontOptionsWidth(); }));
}

OptionsWidget::~OptionsWidget()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(false);
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
    m_connections.clear();
    // The title label goes with the form, its parent.
    m_refreshButton.reset();
    m_progressIndicator.reset();
    m_projectFilter.reset();
    m_searchBox.reset();
    m_toolbar.reset();
    m_sortMenu.reset();
    m_creationMenu.reset();
}

OptionsQWidget* OptionsWidget::form() const
{
    return static_cast<OptionsQWidget*>(getHostedQWidget());
}

std::vector<std::shared_ptr<uiplatform::widget::UIObject>> OptionsWidget::getChildObjects() const
{
    return {m_creationMenu, m_sortMenu, m_toolbar, m_searchBox, m_projectFilter};
}

std::string OptionsWidget::getType() const
{
    return "OptionsWidget";
}

void OptionsWidget::setCreationMenuExpanded(bool expanded)
{
    m_creationMenu->setExpanded(expanded);
}

void OptionsWidget::setSortMenuExpanded(bool expanded)
{
    m_sortMenu->setExpanded(expanded);
}

void OptionsWidget::showRefreshButton(bool show)
{
    OptionsQWidget* widget = form();
    if (!widget)
        return;
    QHBoxLayout* layout = widget->form().FrontOptionsLayout;
    QWidget* refresh = m_refreshButton->getQWidget();
    QWidget* progress = m_progressIndicator->getQWidget();
    if (show) {
        m_progressIndicator->hide();
        layout->removeWidget(progress);
        layout->addWidget(refresh);
        m_refreshButton->show();
    } else {
        m_refreshButton->hide();
        layout->removeWidget(refresh);
        layout->addWidget(progress);
        m_progressIndicator->show();
    }
}

void OptionsWidget::addSlideMenu(const std::shared_ptr<SlideMenu>& menu, const std::string& settingsKey)
{
    form()->form().BottomOptionsLayout->addWidget(menu->getQWidget());
    menu->setDirection(SlideMenu::toTheLeft);
    // The handler keeps the menu alive for as long as it is connected.
    m_connections.push_back(
        menu->animationFinished.connect([this, menu, settingsKey] { saveMenuCollapsedState(*menu, settingsKey); }));
}

void OptionsWidget::saveMenuCollapsedState(const SlideMenu& menu, const std::string& settingsKey) const
{
    KvonApplication* app = KvonApplication::Instance();
    if (QSettings* settings = app ? app->UserSettings() : nullptr)
        settings->setValue(QString::fromStdString(settingsKey), !menu.isExpanded());
}

void OptionsWidget::onFendraSupportChanged()
{
    IFeatureOpCheck& support = Service::GetFendraSupport();
    if (m_title)
        m_title->setVisible(support.isFalse());
    if (QWidget* filter = m_projectFilter ? m_projectFilter->getQWidget() : nullptr)
        filter->setVisible(support.isTrue());
}

void OptionsWidget::updateFrontOptionsWidth()
{
    OptionsQWidget* widget = form();
    if (!widget)
        return;
    const OptionsQWidget::Form& ui = widget->form();
    const QMargins margins = ui.bottomOptions->contentsMargins();
    int available = widget->width() - margins.left() - margins.right() - m_searchBox->getQWidget()->width();
    int shares = 1;
    for (const std::shared_ptr<SlideMenu>& menu : {m_creationMenu, m_sortMenu}) {
        if (menu->isExpanded())
            ++shares;
        else
            available -= menu->getQWidget()->width();
    }
    // A strip narrower than its fixed parts leaves the front options no room.
    ui.frontOptionsFrame->setMaximumWidth(std::max(0, available / shares));
}

} // namespace kvon
