/*
 * Hosts the search field widget and repeats its committed text as this object's own signal.
 * Setters and getters fetch the field through searchWidget() and do nothing, or answer with an
 * empty string, when it is gone.
 */
#include "SearchBoxImpl.h"

#include <UIPlatform/API/Qt/SearchBoxQWidget.h>

namespace kvon {

SearchBoxImpl::SearchBoxImpl(const std::wstring& styleSheetFileName)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::SearchBoxQWidget>())
{
    // The field was created just above, so it needs no test here.
    searchWidget()->textCommitted.connect([this](const std::string& text) { textCommitted.emit(true, text); });
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"SearchBox.qss") : styleSheetFileName,
                          std::wstring());
}

SearchBoxImpl::~SearchBoxImpl() = default;

uiplatform::qt::SearchBoxQWidget* SearchBoxImpl::searchWidget() const
{
    // The constructor hosts a SearchBoxQWidget, also for derived classes, which is what makes the
    // unchecked cast valid.
    return static_cast<uiplatform::qt::SearchBoxQWidget*>(getHostedQWidget());
}

void SearchBoxImpl::setText(const std::string& text)
{
    if (auto* widget = searchWidget())
        widget->setText(text);
}

std::string SearchBoxImpl::getHintText() const
{
    auto* widget = searchWidget();
    return widget ? widget->getHintText() : std::string();
}

void SearchBoxImpl::setHintText(const std::string& text)
{
    if (auto* widget = searchWidget())
        widget->setHintText(text);
}

} // namespace kvon
