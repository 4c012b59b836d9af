#include "Layout.h"

#include "LayoutImpl.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace kvon::uiplatform::widget {

namespace {
const char kLayoutRowProperty[] = "H_LAYOUT";

bool layoutIsRowWidget(const QWidget* widget)
{
    return widget && widget->property(kLayoutRowProperty).toBool();
}
} // namespace

Layout::Layout(const std::wstring&)
    : ContainerWidget(std::make_unique<kvon::LayoutImpl>())
{
}

Layout::~Layout() = default;

kvon::LayoutImpl* Layout::getImpl() const
{
    return static_cast<kvon::LayoutImpl*>(ContainerWidget::getImpl());
}

std::string Layout::getType() const
{
    return "Layout";
}

int Layout::addVertically(const WidgetPtr& widget)
{
    // A widget that has a parent (this layout included) is not added, so its
    // Qt widget must stay where it is too: moving it would leave it on screen
    // in one container while it belongs to another, or in two rows at once.
    if (!widget || widget->getParent())
        return -1;
    addChild(widget);
    QVBoxLayout* rows = getImpl()->rows();
    if (!rows || !widget->getQWidget())
        return -1;
    rows->addWidget(widget->getQWidget());
    getImpl()->getQWidget()->update();
    return rows->count() - 1;
}

int Layout::addHorizontally(int row, const WidgetPtr& widget)
{
    if (!widget || widget->getParent())
        return -1;
    QVBoxLayout* rows = getImpl()->rows();
    if (!rows)
        return -1;
    const int target = row < 0 ? rows->count() - 1 : row;
    if (target < 0 || target >= rows->count())
        return addVertically(widget);

    addChild(widget);
    if (!widget->getQWidget())
        return row;
    QLayoutItem* item = rows->itemAt(target);
    QWidget* existing = item->widget();
    if (layoutIsRowWidget(existing)) {
        static_cast<QHBoxLayout*>(existing->layout())->addWidget(widget->getQWidget());
    } else {
        auto* rowWidget = new QWidget;
        rowWidget->setProperty(kLayoutRowProperty, true);
        auto* horizontal = new QHBoxLayout(rowWidget);
        rows->insertWidget(target, rowWidget);
        if (existing) {
            rows->removeWidget(existing);
            horizontal->addWidget(existing);
        }
        horizontal->addWidget(widget->getQWidget());
    }
    getImpl()->getQWidget()->update();
    return row;
}

} // namespace kvon::uiplatform::widget
