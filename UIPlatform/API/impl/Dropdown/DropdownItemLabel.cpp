#include <UIPlatform/API/impl/Dropdown/DropdownItemLabel.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabelImpl.h>

namespace kvon::uiplatform::dropdown {

namespace {
std::unique_ptr<kvon::DropdownItemLabelImpl> dropdownItemLabelImpl(Dropdown::Style style, const std::wstring& sheet)
{
    std::wstring name = sheet;
    if (name.empty())
        name = style == Dropdown::Style::Default ? L"DropdownItemLabel.qss" : L"DropdownItemLabel_PanelStyle.qss";
    return std::make_unique<kvon::DropdownItemLabelImpl>(name);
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
