#include <UIPlatform/API/Qt/EditIndicator.h>

namespace kvon::uiplatform::qt {

EditIndicator::EditIndicator(QWidget* parent)
    : QElidePushButton(parent)
{
    setObjectName(QStringLiteral("m_EditIndicator"));
    setFixedWidth(0);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(true);
    setFlat(true);
    QObject::connect(this, &QAbstractButton::clicked, this, [this] {
        if (isEnabled())
            indicatorClicked.emit(true);
    });
}

EditIndicator::~EditIndicator()
{
    indicatorClicked.disconnect_all(false);
}

void EditIndicator::setEditIndicatorButtonVisible(bool visible)
{
    m_buttonVisible = visible;
    update();
}

} // namespace kvon::uiplatform::qt
