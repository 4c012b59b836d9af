#include <UIPlatform/API/impl/Dropdown/DropdownItemLabel.h>

#include <UIPlatform/API/QtHostWidgetImpl.h>
#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QVariant>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace kvon::uiplatform::dropdown {

namespace {
std::unique_ptr<QWidget> dropdownItemLabelWidget()
{
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(QStringLiteral("DropdownItemLabelQWidget"));
    widget->resize(400, 100);
    auto* layout = new QHBoxLayout(widget.get());
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bullet = new QPushButton(widget.get());
    bullet->setObjectName(QStringLiteral("m_BulletButton"));
    layout->addWidget(bullet);
    auto* text = new qt::QElideLabel(widget.get());
    text->setObjectName(QStringLiteral("m_Text"));
    text->setText(QCoreApplication::translate("DropdownItemLabelQWidget", "m_Text"));
    layout->addWidget(text);
    return widget;
}

std::unique_ptr<kvon::QtHostWidgetImpl> dropdownItemLabelImpl(Dropdown::Style style, const std::wstring& sheet)
{
    auto impl = std::make_unique<kvon::QtHostWidgetImpl>(dropdownItemLabelWidget());
    std::wstring name = sheet;
    if (name.empty())
        name = style == Dropdown::Style::Default ? L"DropdownItemLabel.qss" : L"DropdownItemLabel_PanelStyle.qss";
    impl->setStyleSheetFileName(name, std::wstring());
    return impl;
}
} // namespace

DropdownItemLabel::DropdownItemLabel(const std::string& text, const std::string& name, Dropdown::Style style,
                                     const std::wstring& styleSheet)
    : Widget(dropdownItemLabelImpl(style, styleSheet))
{
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    setName(name);
}

DropdownItemLabel::~DropdownItemLabel() = default;

std::string DropdownItemLabel::getType() const
{
    return "DropdownItemLabel";
}

std::string DropdownItemLabel::getText() const
{
    return getPropertyValue("text").asString("");
}

bool DropdownItemLabel::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

void DropdownItemLabel::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "text") {
        if (QWidget* widget = getQWidget())
            if (auto* label = widget->findChild<qt::QElideLabel*>(QStringLiteral("m_Text")))
                label->setText(QString::fromStdString(value.asString("")));
        return;
    }
    _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::dropdown
