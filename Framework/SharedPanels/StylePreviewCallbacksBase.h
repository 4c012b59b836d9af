#pragma once

// Base of the callbacks of a style preview control: attaches the picker
// drop-down to the control's manage button and keeps the values the user
// chose recently in the application list
// "Mru.StylePreviewControl.<asset>.<attribute>", newest first.
//
// Main thread only.

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace kvon::uiplatform::controls {
class StylePickerFlyout;
}

namespace kvon {

class StylePreviewCallbacksBase : public uiplatform::controls::IStylePreviewControlCallbackHandler {
public:
    using StylePreviewControl = uiplatform::controls::StylePreviewControl;
    using AssetNameFunction = std::function<std::string()>;

    StylePreviewCallbacksBase(AssetNameFunction assetName, const std::string& attributeName);
    ~StylePreviewCallbacksBase() override;

    StylePreviewCallbacksBase(const StylePreviewCallbacksBase&) = delete;
    StylePreviewCallbacksBase& operator=(const StylePreviewCallbacksBase&) = delete;

    // How many recent values are kept (5 unless set; at least 1).
    void setMaxMRUEntries(int count);
    int maxMRUEntries() const { return m_maxMRUEntries; }
    QString mruListName() const;

    // The control is not kept alive: it owns these callbacks.
    void setOnManagedButtonClicked(std::shared_ptr<StylePreviewControl> control) override;
    std::shared_ptr<StylePreviewControl> managedControl() const { return m_control.lock(); }

    void styleChanged(const Dom& value) override;
    // Strings of the recent list in order, or null when there are none.
    Dom getMruStyles() override;

    virtual std::string previewListStyleSheet() const = 0;
    virtual bool resetAllowed() const = 0;

protected:
    std::string assetName() const;
    const std::string& attributeName() const { return m_attributeName; }

private:
    AssetNameFunction m_assetName;
    std::string m_attributeName;
    int m_maxMRUEntries = 5;
    std::weak_ptr<StylePreviewControl> m_control;
    std::unique_ptr<uiplatform::controls::StylePickerFlyout> m_flyout;
};

} // namespace kvon
