#include <UIPlatform/API/CustomizedPanel.h>

#include <QBoxLayout>
#include <QFrame>
#include <QWidget>

namespace kvon::uiplatform::panel {

namespace {
// The title bar's row: the layout inside the top cap that holds the title.
QBoxLayout* customizedPanelTitleBar(QWidget* panelWidget)
{
    auto* topCap = panelWidget ? panelWidget->findChild<QFrame*>(QStringLiteral("m_topCap"), Qt::FindDirectChildrenOnly)
                               : nullptr;
    QWidget* title = topCap ? topCap->findChild<QWidget*>(QStringLiteral("m_PanelTitle"), Qt::FindDirectChildrenOnly)
                            : nullptr;
    QLayout* capLayout = topCap ? topCap->layout() : nullptr;
    if (!title || !capLayout)
        return nullptr;
    for (int i = 0; i < capLayout->count(); ++i) {
        auto* row = qobject_cast<QBoxLayout*>(capLayout->itemAt(i)->layout());
        if (row && row->indexOf(title) >= 0)
            return row;
    }
    return nullptr;
}
} // namespace

CustomizedPanel::CustomizedPanel(widget::UIContext* context, const std::string& title, const std::string& name,
                                 const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : Panel(context, title, name, styleSheet, configStyleSheet, true)
{
}

CustomizedPanel::~CustomizedPanel() = default;

std::string CustomizedPanel::getType() const
{
    return "CustomizedPanel";
}

void CustomizedPanel::insertToTitleBar(const std::shared_ptr<widget::Widget>& widget)
{
    QWidget* item = widget ? widget->getQWidget() : nullptr;
    QBoxLayout* titleBar = customizedPanelTitleBar(getQWidget());
    if (!item || !titleBar)
        return;
    item->setCursor(Qt::ArrowCursor);
    // After the title and its spacer, ahead of the title-bar buttons.
    titleBar->insertWidget(2, item, 0);
}

} // namespace kvon::uiplatform::panel
