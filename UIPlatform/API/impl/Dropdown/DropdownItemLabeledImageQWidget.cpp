/*
 * Lays out bullet, text and right button in a row and reveals the right button once the pointer
 * has stayed for the hover delay. Entering starts a single-shot timer, its timeout shows the
 * button, and leaving stops the timer and hides the button again.
 */
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImageQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace kvon::uiplatform::qt {

DropdownItemLabeledImageQWidget::DropdownItemLabeledImageQWidget(int hoverDelay, bool suppressRightButton)
    : m_suppressRightButton(suppressRightButton)
{
    setObjectName(QStringLiteral("DropdownItemLabeledImageQWidget"));
    resize(400, 100);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bullet = new QPushButton(this);
    m_bullet->setObjectName(QStringLiteral("m_BulletButton"));
    m_bullet->setFlat(true);
    layout->addWidget(m_bullet);
    m_text = new QElideLabel(this);
    m_text->setObjectName(QStringLiteral("m_Text"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A newly made size policy has no height-for-width flag, so the label's own flag is copied
    // over before the policy is replaced.
    policy.setHeightForWidth(m_text->sizePolicy().hasHeightForWidth());
    m_text->setSizePolicy(policy);
    m_text->setText(QCoreApplication::translate("DropdownItemLabeledImageQWidget", "m_Text"));
    layout->addWidget(m_text);
    m_rightButton = new QPushButton(this);
    m_rightButton->setObjectName(QStringLiteral("m_RightButton"));
    // Each click toggles the checked state, and the click signal is passed on whichever state
    // results.
    m_rightButton->setCheckable(true);
    m_rightButton->setFlat(true);
    // An explicit hide keeps the button hidden when the item itself is shown. While hidden it
    // takes no room in the row, so the text has the full width.
    m_rightButton->hide();
    layout->addWidget(m_rightButton);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(hoverDelay);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { onTimerTimeout(); });
    QObject::connect(m_rightButton, &QPushButton::clicked, this, [this] { rightButtonClicked.emit(true); });
    QObject::connect(m_text, &QElideLabel::clicked, this, [this] { textClicked.emit(true); });
}

DropdownItemLabeledImageQWidget::~DropdownItemLabeledImageQWidget() = default;

void DropdownItemLabeledImageQWidget::setText(const std::string& text)
{
    m_text->setText(QString::fromStdString(text));
}

std::string DropdownItemLabeledImageQWidget::getText() const
{
    return m_text->text().toStdString();
}

void DropdownItemLabeledImageQWidget::setRightButtonTooltip(const std::string& text)
{
    m_rightButton->setToolTip(QString::fromStdString(text));
}

void DropdownItemLabeledImageQWidget::enterEvent(QEvent* event)
{
    // Restarting the timer counts the delay from this entry. With a delay of 500 ms, a pointer
    // that leaves after 300 ms never brings up the button. The hover signal below does not wait
    // for the delay.
    m_timer->start();
    QWidget::enterEvent(event);
    hoverEntered.emit(true);
}

void DropdownItemLabeledImageQWidget::onTimerTimeout()
{
    // Suppression is tested only here, so the timer runs for a suppressed button too, without
    // visible effect.
    if (!m_suppressRightButton)
        m_rightButton->show();
}

void DropdownItemLabeledImageQWidget::leaveEvent(QEvent* event)
{
    // Stopped before hiding, so that a pending timeout cannot show the button after the pointer
    // has gone.
    m_timer->stop();
    m_rightButton->hide();
    QWidget::leaveEvent(event);
    hoverLeft.emit(true);
}

} // namespace kvon::uiplatform::qt
