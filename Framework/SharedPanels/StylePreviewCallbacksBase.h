#pragma once

// Base of the callbacks of a style preview control: attaches the picker
// drop-down to the control's manage button, gives the drop-down and the
// control the handler's texts, and keeps the values the user chose recently
// in the application list "Mru.StylePreviewControl.<asset>.<attribute>",
// newest first, so rows of one asset and attribute share one list.
//
// Main thread only.

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    virtual std::string getMruKey() const;
    QString mruListName() const { return QString::fromStdString(getMruKey()); }

    // The control is not kept alive: it owns these callbacks. A panel
    // layout may build the row more than once (one per asset layout), so
    // each control keeps its own drop-down.
    void setOnManagedButtonClicked(std::shared_ptr<StylePreviewControl> control) override;
    std::shared_ptr<StylePreviewControl> managedControl() const { return m_control.lock(); }
    // Sets the control's value as a choice of the more button would;
    // nothing before the drop-down is built.
    void setNewStyle(const std::string& value);

    void styleChanged(const Dom& value) override;
    // Strings of the recent list in order, or null when there are none.
    Dom getMruStyles() override;

    virtual std::string assetName() const;
    virtual std::string attributeName() const { return m_attributeName; }
    virtual std::string previewListStyleSheet() const = 0;
    virtual std::string dropDownStyleSheet() const { return {}; }
    virtual bool resetAllowed() const = 0;
    // Texts of the drop-down and the control, UTF-8; an empty more-button
    // text leaves the drop-down without a more button.
    virtual std::string moreButtonText() const { return {}; }
    virtual std::string moreButtonTooltip() const { return {}; }
    virtual std::string clearImageTooltip() const { return {}; }
    virtual std::string noneImageTitle() const { return {}; }
    virtual std::string noneImageTooltip() const { return {}; }
    virtual std::string variousValuesImageTitle() const;
    virtual std::string variousValuesImageTooltip() const;

private:
    AssetNameFunction m_assetName;
    std::string m_attributeName;
    int m_maxMRUEntries = 5;
    std::weak_ptr<StylePreviewControl> m_control;
    std::vector<std::pair<std::weak_ptr<StylePreviewControl>, std::unique_ptr<uiplatform::controls::StylePickerFlyout>>>
        m_flyouts;
};

} // namespace kvon
