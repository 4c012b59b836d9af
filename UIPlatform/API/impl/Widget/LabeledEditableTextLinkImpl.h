#pragma once

// Implementation of LabeledEditableTextLink: the labelled editable text
// implementation on the link row ("LabeledEditableTextLink.qss" by
// default), with the link button's title, tooltip, icon and clicks.

#include <UIPlatform/API/impl/Widget/LabeledEditableTextImpl.h>

#include <QIcon>

namespace kvon {

namespace uiplatform::qt {
class LabeledEditableTextLinkQWidget;
}

class LabeledEditableTextLinkImpl : public LabeledEditableTextImpl {
public:
    LabeledEditableTextLinkImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~LabeledEditableTextLinkImpl() override;

    QIcon getLinkButtonIcon() const;
    void setLinkButtonIcon(const QIcon& icon);
    void setLinkButtonTitle(const std::string& text);
    void setLinkButtonToolTip(const std::string& text);

    uiplatform::qt::LabeledEditableTextLinkQWidget* linkRowWidget() const;

    signals::signal<void()> linkClicked;
};

} // namespace kvon
