/*
 * Adds a flat link button to the end of the inherited edit area and decides when style sheets
 * should show it. Two flags feed that decision: m_editing follows the inherited focusChanged
 * signal, and m_linkHovered follows Enter and Leave on the edit area. Each change runs through
 * showLinkButton(), which writes the result as a property on button and title.
 */
#include <UIPlatform/API/Qt/LabeledEditableTextLinkQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QEvent>
#include <QHBoxLayout>

namespace kvon::uiplatform::qt {

LabeledEditableTextLinkQWidget::LabeledEditableTextLinkQWidget(QWidget* parent)
    : LabeledEditableTextQWidget(parent)
{
    // The base constructor has already run and named an unnamed row after itself, so that name is
    // replaced as well as an empty one.
    if (objectName().isEmpty() || objectName() == QLatin1String("LabeledEditableTextQWidget"))
        setObjectName(QStringLiteral("LabeledEditableTextLinkQWidget"));
    m_linkButton = new QElidePushButton(this);
    m_linkButton->setObjectName(QStringLiteral("m_LinkBtn"));
    m_linkButton->setFlat(true);
    m_linkButton->setCursor(Qt::PointingHandCursor);
    m_linkButton->setText(QString());
    editLayout()->addWidget(m_linkButton);
    showLinkButton();
    focusChanged.connect([this](bool editing) {
        m_editing = editing;
        showLinkButton();
    });
    QObject::connect(m_linkButton, &QAbstractButton::clicked, this, [this] { linkClicked.emit(true); });
    // Replaces the base filter: hover drives the link button, not the indicator.
    editArea()->installEventFilter(this);
}

LabeledEditableTextLinkQWidget::~LabeledEditableTextLinkQWidget()
{
    // The focus listener writes m_editing and restyles the button, so it has to go before this
    // part of the object does; the base destructor runs only afterwards.
    focusChanged.disconnect_all(false);
    linkClicked.disconnect_all(false);
}

void LabeledEditableTextLinkQWidget::setLinkButtonTitle(const std::string& text)
{
    m_linkButton->setText(QString::fromStdString(text));
    showLinkButton();
}

std::string LabeledEditableTextLinkQWidget::getLinkButtonTitle() const
{
    return m_linkButton->plainText().toStdString();
}

void LabeledEditableTextLinkQWidget::setLinkButtonToolTip(const std::string& text)
{
    m_linkButton->setToolTip(QString::fromStdString(text));
}

std::string LabeledEditableTextLinkQWidget::getLinkButtonToolTip() const
{
    return m_linkButton->toolTip().toStdString();
}

void LabeledEditableTextLinkQWidget::setLinkButtonIcon(const QIcon& icon)
{
    m_linkButton->setIcon(icon);
    showLinkButton();
}

QIcon LabeledEditableTextLinkQWidget::getLinkButtonIcon() const
{
    return m_linkButton->icon();
}

void LabeledEditableTextLinkQWidget::showLinkButton()
{
    // Either flag is enough: when the mouse leaves during editing, m_linkHovered turns false but
    // the button stays flagged until focus is lost. A disabled row is never flagged here.
    const bool show = isEnabled() && (m_editing || m_linkHovered);
    updateStyleSheetState(m_linkButton, "isLinkButtonVisible", show);
    updateStyleSheetState(titleLabel(), "isLinkButtonVisible", show);
}

bool LabeledEditableTextLinkQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editArea() && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_linkHovered = event->type() == QEvent::Enter;
        showLinkButton();
        return true;
    }
    // Calls QWidget directly and so skips the base row's filter; its m_hovered is not updated from
    // here, which keeps the edit indicator from reacting to hover.
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon::uiplatform::qt
