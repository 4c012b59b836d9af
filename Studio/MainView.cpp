#include "MainView.h"

#include "CanvasUI/UtilityBarImpl.h"

#include <QLayout>
#include <QStackedWidget>
#include <QWidget>

#include <memory>

namespace kvon::uiplatform::studio {

namespace {

// A non-owning handle for the host base: released before the host goes.
std::unique_ptr<QWidget> mainViewBorrowed(QWidget* widget)
{
    return std::unique_ptr<QWidget>(widget);
}

} // namespace

MainViewItem::MainViewItem(widget::UIObject* parent, QWidget* widget)
    : QtHostWidget(mainViewBorrowed(widget), std::wstring(), std::string())
{
    setParent(parent);
}

MainViewItem::~MainViewItem()
{
    releaseHostedQWidget();
}

MainView::MainView(widget::UIObject* parent, QStackedWidget* stack)
    : QtHostWidget(mainViewBorrowed(stack), std::wstring(), "views")
{
    setParent(parent);
    if (stack)
        m_removedConnection =
            QObject::connect(stack, &QStackedWidget::widgetRemoved, stack, [this](int) { onWidgetRemoved(); });
}

MainView::~MainView()
{
    QObject::disconnect(m_removedConnection);
    m_items.clear();
    releaseHostedQWidget();
}

QStackedWidget* MainView::stack() const
{
    return static_cast<QStackedWidget*>(getHostedQWidget());
}

std::shared_ptr<widget::Widget> MainView::addItem(const std::shared_ptr<widget::Widget>& item)
{
    if (!item)
        return {};
    QWidget* page = item->getQWidget();
    const auto found = m_items.find(page);
    if (found != m_items.end())
        return found->second;
    m_items.emplace(page, item);
    item->setParent(this);
    return item;
}

void MainView::showItem(const std::shared_ptr<widget::Widget>& item)
{
    QStackedWidget* pages = stack();
    if (!item || !pages)
        return;
    addItem(item);
    QWidget* page = item->getQWidget();
    if (!page)
        return;
    int index = pages->indexOf(page);
    if (index < 0)
        index = pages->addWidget(page);
    pages->setCurrentIndex(index);
    // The new page takes the stack's place and lays itself out at once, not
    // at the next pass of the event loop; once, where a resize back and forth
    // laid out the whole page twice.
    if (QLayout* layout = pages->layout())
        layout->activate();
}

std::shared_ptr<widget::Widget> MainView::itemFor(QWidget* page) const
{
    const auto found = m_items.find(page);
    if (found != m_items.end())
        return found->second;
    auto item = std::make_shared<MainViewItem>(const_cast<MainView*>(this), page);
    m_items.emplace(page, item);
    return item;
}

std::shared_ptr<widget::Widget> MainView::currentItem()
{
    QStackedWidget* pages = stack();
    QWidget* page = pages ? pages->currentWidget() : nullptr;
    return page ? itemFor(page) : nullptr;
}

std::vector<std::shared_ptr<widget::UIObject>> MainView::getChildObjects() const
{
    std::vector<std::shared_ptr<widget::UIObject>> children;
    QStackedWidget* pages = stack();
    if (!pages)
        return children;
    for (int i = 0; i < pages->count(); ++i)
        children.push_back(itemFor(pages->widget(i)));
    return children;
}

std::string MainView::getType() const
{
    return "MainView";
}

void MainView::onWidgetRemoved()
{
    QStackedWidget* pages = stack();
    std::map<QWidget*, std::shared_ptr<widget::Widget>> kept;
    if (pages) {
        for (int i = 0; i < pages->count(); ++i) {
            const auto found = m_items.find(pages->widget(i));
            if (found != m_items.end())
                kept.insert(*found);
        }
    }
    m_items.swap(kept);
}

CentralWidget::CentralWidget(widget::UIObject* parent, QWidget* centralWidget, QStackedWidget* stack)
    : QtHostWidget(mainViewBorrowed(centralWidget), std::wstring(), std::string())
{
    m_mainView = std::make_shared<MainView>(this, stack);
    setParent(parent);
    setName("main");
    m_utilityBar = std::make_shared<UtilityBarImpl>(this, centralWidget);
}

CentralWidget::~CentralWidget()
{
    m_utilityBar.reset();
    m_mainView.reset();
    releaseHostedQWidget();
}

std::vector<std::shared_ptr<widget::UIObject>> CentralWidget::getChildObjects() const
{
    return {m_utilityBar, m_mainView};
}

std::string CentralWidget::getType() const
{
    return "CentralWidget";
}

} // namespace kvon::uiplatform::studio
