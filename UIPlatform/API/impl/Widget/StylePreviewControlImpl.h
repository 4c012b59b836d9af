#pragma once

// Implementation of StylePreviewControl: hosts the style preview widget,
// turns a value into its preview image through the callback handler and
// relays the manage button. Once Qt has destroyed the widget the setters do
// nothing and the getters answer empty.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <QIcon>

#include <memory>
#include <string>

namespace kvon {

namespace uiplatform::qt {
class StylePreviewControlQWidget;
}
namespace uiplatform::controls {
class IStylePreviewControlCallbackHandler;
}

class StylePreviewControlImpl : public QtHostWidgetImpl {
public:
    using Handler = uiplatform::controls::IStylePreviewControlCallbackHandler;

    // An empty style sheet stands for "StylePreviewControl.qss".
    StylePreviewControlImpl(std::shared_ptr<Handler> handler, const std::wstring& styleSheetFileName,
                            const std::wstring& configStyleSheetFileName);
    ~StylePreviewControlImpl() override;

    const std::shared_ptr<Handler>& getCallbackHandler() const { return m_handler; }
    uiplatform::qt::StylePreviewControlQWidget* previewWidget() const;

    QIcon getLinkImage() const;
    std::string getLinkText() const;
    BBox<2, int> getManageButtonBounds() const;
    bool isValueVisible() const;

    void setTitle(const std::string& title);
    void setValue(const kvon::Dom& value);
    void setLinkImage(const QIcon& icon);
    void setLinkText(const std::string& text);
    void setManageButtonChecked(bool checked);
    void setManageButtonToolTip(const std::string& toolTip);
    void setNoImageTitle(const std::string& title);
    void setNoImageTooltip(const std::string& toolTip);
    void setVariousValuesImageTitle(const std::string& title);
    void setVariousValuesImageTooltip(const std::string& toolTip);
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    void setValueVisible(bool visible);
    // An empty text is refused.
    bool setToolTip(const std::string& text);

    signals::signal<void(bool)> manageButtonClicked;

private:
    std::shared_ptr<Handler> m_handler;
};

} // namespace kvon
