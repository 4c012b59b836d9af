/*
 * Wraps a Qt push button and translates between the control's standard strings and signals and
 * Qt's own. Setters reach the button through button(), looked up anew on each call, and its clicks
 * and toggles come back as this class's signals. The constructor wires both and names the style
 * sheets that setIconName reads later.
 */
#include "ButtonImpl.h"

#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/UIObject.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QObject>

namespace kvon {

ButtonImpl::ButtonImpl(const std::string& name, const std::wstring& styleSheetFileName,
                       const std::wstring& configStyleSheetFileName, QWidget* host)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::QElidePushButton>(host))
{
    // The control takes the URI form of the name, while the Qt object keeps it as given, since
    // style sheet selectors and the image aliases go by the object name.
    setName(uiplatform::widget::UIObject::SanitizeIdForUri(name));
    uiplatform::qt::QElidePushButton* pushButton = button();
    pushButton->setObjectName(QString::fromStdString(name));
    QObject::connect(pushButton, &QAbstractButton::clicked, [this] { clicked.emit(true); });
    pushButton->setCursor(Qt::PointingHandCursor);
    QObject::connect(pushButton, &QAbstractButton::toggled, [this](bool checked) { toggled.emit(true, checked); });
    setStyleSheetFileName(styleSheetFileName, configStyleSheetFileName);
}

ButtonImpl::~ButtonImpl() = default;

uiplatform::qt::QElidePushButton* ButtonImpl::button() const
{
    return static_cast<uiplatform::qt::QElidePushButton*>(getHostedQWidget());
}

void ButtonImpl::setEnabled(bool enabled)
{
    if (auto* pushButton = button())
        pushButton->setEnabled(enabled);
}

void ButtonImpl::setVisible(bool visible)
{
    if (auto* pushButton = button())
        pushButton->setVisible(visible);
}

void ButtonImpl::setChecked(bool checked)
{
    // Qt ignores this on a button that is not checkable, so setCheckable(true) has to come first.
    // A real change of state also emits toggled, even though nobody clicked.
    if (auto* pushButton = button())
        pushButton->setChecked(checked);
}

void ButtonImpl::setCheckable(bool checkable)
{
    if (auto* pushButton = button())
        pushButton->setCheckable(checkable);
}

void ButtonImpl::setDown(bool down)
{
    // Changes the pressed state only; clicked is not emitted.
    if (auto* pushButton = button())
        pushButton->setDown(down);
}

void ButtonImpl::setText(const std::string& text)
{
    if (auto* pushButton = button())
        pushButton->setText(QString::fromStdString(text));
}

void ButtonImpl::setIconName(const std::string& iconName)
{
    m_iconName = iconName;
    if (auto* pushButton = button())
        uiplatform::styles::StyleSheetReader::ApplyAliasImageStyle(pushButton, iconName, getStyleSheetFileName(),
                                                                   getConfigStyleSheetFileName());
}

} // namespace kvon
