#include "RefreshButton.h"

#include <QAction>
#include <QWidget>

namespace kvon {

RefreshButton::RefreshButton(uiplatform::widget::UIObject* parent)
    : LabeledIconButton(std::string(), std::string(), "image", false, std::string(), std::wstring(), 0)
{
    setParent(parent);
    setStyleSheetFileName(L"home/RefreshButton.qss", std::wstring());
    setObjectName("Home.RefreshButton");
    QWidget* widget = getQWidget();
    m_refreshAction = new QAction(widget);
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    widget->addAction(m_refreshAction);
    // Qt fires the shortcut only while the widget is visible in the active
    // window; a disabled button must not refresh either.
    QObject::connect(m_refreshAction, &QAction::triggered, widget, [this] {
        if (isEnabled())
            clicked.emit(true);
    });
}

RefreshButton::~RefreshButton() = default;

} // namespace kvon
