/*
 * Extends the labelled text implementation with a link button. The constructor builds the link row
 * and hands it to the base, which hosts it and relays its textChanged; this class adds the relay
 * for linkClicked. Inherited setters and the link setters therefore act on the same widget, seen
 * through two different casts.
 */
#include <UIPlatform/API/impl/Widget/LabeledEditableTextLinkImpl.h>

#include <UIPlatform/API/Qt/LabeledEditableTextLinkQWidget.h>

namespace kvon {

using uiplatform::qt::LabeledEditableTextLinkQWidget;

LabeledEditableTextLinkImpl::LabeledEditableTextLinkImpl(const std::wstring& styleSheet,
                                                         const std::wstring& configStyleSheet)
    : LabeledEditableTextImpl(std::make_unique<LabeledEditableTextLinkQWidget>(),
                              styleSheet.empty() ? std::wstring(L"LabeledEditableTextLink.qss") : styleSheet,
                              configStyleSheet)
{
    if (LabeledEditableTextLinkQWidget* row = linkRowWidget())
        row->linkClicked.connect([this] { linkClicked.emit(true); });
}

LabeledEditableTextLinkImpl::~LabeledEditableTextLinkImpl()
{
    // Only the signal added here is cleared; the base destructor runs next and clears the other
    // four.
    linkClicked.disconnect_all(false);
}

LabeledEditableTextLinkQWidget* LabeledEditableTextLinkImpl::linkRowWidget() const
{
    // Holds because the constructor always hands the base a link row.
    return static_cast<LabeledEditableTextLinkQWidget*>(getHostedQWidget());
}

QIcon LabeledEditableTextLinkImpl::getLinkButtonIcon() const
{
    const auto* row = linkRowWidget();
    // Without a row the caller gets a null icon, which can be tested with isNull().
    return row ? row->getLinkButtonIcon() : QIcon();
}

void LabeledEditableTextLinkImpl::setLinkButtonIcon(const QIcon& icon)
{
    if (auto* row = linkRowWidget())
        row->setLinkButtonIcon(icon);
}

void LabeledEditableTextLinkImpl::setLinkButtonTitle(const std::string& text)
{
    if (auto* row = linkRowWidget())
        row->setLinkButtonTitle(text);
}

void LabeledEditableTextLinkImpl::setLinkButtonToolTip(const std::string& text)
{
    if (auto* row = linkRowWidget())
        row->setLinkButtonToolTip(text);
}

} // namespace kvon
