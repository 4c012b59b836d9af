/*
 * Builds the plain bullet-and-text row out of Qt widgets and hands it to the hosting base class.
 * The constructor creates the whole widget tree first, then names the style sheet that gives it
 * its look.
 */
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabelImpl.h>

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace kvon {

namespace {
std::unique_ptr<QWidget> dropdownItemLabelWidget()
{
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(QStringLiteral("DropdownItemLabelQWidget"));
    widget->resize(400, 100);
    // Layout, button and label are children of the widget, so the returned unique_ptr owns the
    // whole tree and the raw pointers must not be deleted.
    auto* layout = new QHBoxLayout(widget.get());
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bullet = new QPushButton(widget.get());
    bullet->setObjectName(QStringLiteral("m_BulletButton"));
    layout->addWidget(bullet);
    auto* text = new uiplatform::qt::QElideLabel(widget.get());
    text->setObjectName(QStringLiteral("m_Text"));
    text->setText(QCoreApplication::translate("DropdownItemLabelQWidget", "m_Text"));
    layout->addWidget(text);
    return widget;
}
} // namespace

DropdownItemLabelImpl::DropdownItemLabelImpl(const std::wstring& styleSheet)
    : QtHostWidgetImpl(dropdownItemLabelWidget())
{
    setStyleSheetFileName(styleSheet, std::wstring());
}

DropdownItemLabelImpl::~DropdownItemLabelImpl() = default;

} // namespace kvon
