#include <UIPlatform/API/Qt/StackHoverAreaQWidget.h>

#include <UIPlatform/API/Widget.h>

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

StackHoverAreaQWidget::StackHoverAreaQWidget(std::shared_ptr<uiplatform::widget::Widget> root)
    : QWidget(root ? root->getQWidget() : nullptr)
    , m_root(std::move(root))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("StackHoverAreaQWidget"));
    resize(99, 240);
    setWindowTitle(QString());
    setAttribute(Qt::WA_Hover);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("m_verticalLayoutRoot"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("m_stackHoverArea"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setFlat(true);
    button->setText(QString());
    layout->addWidget(button);

    if (QWidget* parent = parentWidget()) {
        // Explicitly hidden first, so the layout does not show it.
        hide();
        if (QLayout* rootLayout = parent->layout())
            rootLayout->addWidget(this);
    }
}

StackHoverAreaQWidget::~StackHoverAreaQWidget()
{
    hoverStripChanged.disconnect_all(false);
    hoverEntered.disconnect_all(false);
    hoverLeft.disconnect_all(false);
}

bool StackHoverAreaQWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        hoverStripChanged.emit(true);
        break;
    case QEvent::HoverEnter:
        m_hovered = true;
        hoverEntered.emit(true);
        break;
    case QEvent::HoverLeave:
        m_hovered = false;
        hoverLeft.emit(true);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace kvon
