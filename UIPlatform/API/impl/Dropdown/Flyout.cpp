#include <UIPlatform/API/impl/Dropdown/Flyout.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QVariant>

namespace kvon::uiplatform::dropdown {

Flyout::Flyout(QWidget* parent, const std::string& title, const std::wstring& styleSheet,
               const std::wstring& configStyleSheet)
    : Dropdown(parent, Style::Default, configStyleSheet, std::string())
{
    init(title, styleSheet, configStyleSheet);
}

Flyout::Flyout(widget::Widget* parent, const std::string& title, const std::wstring& styleSheet,
               const std::wstring& configStyleSheet)
    : Dropdown(parent, Style::Default, configStyleSheet, std::string())
{
    init(title, styleSheet, configStyleSheet);
}

Flyout::~Flyout() = default;

void Flyout::init(const std::string& title, const std::wstring& styleSheet, const std::wstring& configStyleSheet)
{
    getImpl()->setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"Flyout.qss") : styleSheet,
                                     configStyleSheet);
    getImpl()->setFlatCap(true);
    if (title.empty())
        return;
    auto label = std::make_unique<qt::QElideLabel>(QString::fromStdString(title));
    label->setProperty("titleLabel", true);
    auto host = std::make_shared<qt::QtHostWidget>(std::move(label), std::wstring(), std::string());
    getTopCap()->addItem(host);
}

std::string Flyout::getType() const
{
    return "Flyout";
}

void Flyout::show(const BBox<2, int>& anchorBox)
{
    getImpl()->showAnchored(anchorBox);
}

void Flyout::update(const std::function<void()>& function, bool adjustSize)
{
    Widget::update(function, adjustSize);
    getImpl()->refresh();
    getImpl()->onChildLayoutChanged();
}

} // namespace kvon::uiplatform::dropdown
