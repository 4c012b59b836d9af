/*
 * Wraps a Qt push button so that its clicks arrive as the control's own signal and its state can
 * be read and set without Qt types. The constructor creates and styles the button and connects it.
 * Every other access goes through button(), whose result is tested because Qt may have destroyed
 * the widget.
 */
#include <UIPlatform/API/impl/Widget/PushButtonImpl.h>

#include <UIPlatform/API/Qt/QElidePushButton.h>

namespace kvon {

PushButtonImpl::PushButtonImpl(const std::string& text, const std::wstring& styleSheetFileName,
                               const std::wstring& configStyleSheetFileName, const std::string& tooltip)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::QElidePushButton>(QString::fromStdString(text)))
{
    uiplatform::qt::QElidePushButton* pushButton = button();
    if (!tooltip.empty())
        pushButton->setToolTip(QString::fromStdString(tooltip));
    // Named before the sheets are set, so a selector such as #m_pushButton can match when they are
    // applied.
    pushButton->setObjectName(QStringLiteral("m_pushButton"));
    if (!styleSheetFileName.empty())
        setStyleSheetFileName(styleSheetFileName, configStyleSheetFileName);
    else
        setConfigStyleSheetFileName(configStyleSheetFileName);
    // The lambda captures this and the connection has no receiver object that would end it, so the
    // handle is kept for the destructor.
    m_clickConnection = QObject::connect(pushButton, &QAbstractButton::clicked,
                                         [this](bool checked) { clicked.emit(true, checked); });
}

PushButtonImpl::~PushButtonImpl()
{
    // Cut first, so that no click reaches the lambda while the members it uses are going away.
    QObject::disconnect(m_clickConnection);
    clicked.disconnect_all(false);
}

uiplatform::qt::QElidePushButton* PushButtonImpl::button() const
{
    // The unchecked cast holds because the constructor hosts exactly this type; hosting another
    // would break it.
    return static_cast<uiplatform::qt::QElidePushButton*>(getHostedQWidget());
}

std::string PushButtonImpl::getText() const
{
    const auto* pushButton = button();
    return pushButton ? pushButton->text().toStdString() : std::string();
}

bool PushButtonImpl::isEnabled() const
{
    const auto* pushButton = button();
    return pushButton && pushButton->isEnabled();
}

// Qt answers true only if all ancestors are shown too, so this can be false right after
// setVisible(true).
bool PushButtonImpl::isVisible() const
{
    const auto* pushButton = button();
    return pushButton && pushButton->isVisible();
}

void PushButtonImpl::setEnabled(bool enabled)
{
    if (auto* pushButton = button())
        pushButton->setEnabled(enabled);
}

void PushButtonImpl::setVisible(bool visible)
{
    if (auto* pushButton = button())
        pushButton->setVisible(visible);
}

// Replaces the name "m_pushButton", so style rules that select by that name no longer match.
void PushButtonImpl::setObjectName(const std::string& name)
{
    if (auto* pushButton = button())
        pushButton->setObjectName(QString::fromStdString(name));
}

void PushButtonImpl::setText(const std::string& text)
{
    // Past the eliding button's own setText: the caption is taken as given.
    if (auto* pushButton = button())
        pushButton->QAbstractButton::setText(QString::fromStdString(text));
}

} // namespace kvon
