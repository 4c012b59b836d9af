#pragma once

// How the style preview control, the image list and the style picker learn
// which values a user can choose and how each looks, and tell the owner of
// the values what the user chose. Implementations belong to the features
// whose styles they offer.

#include <Oriv_Json/Dom.h>

#include <QIcon>

#include <memory>
#include <string>

namespace kvon::uiplatform::controls {

class StylePreviewControl;

class IStylePreviewControlCallbackHandler {
public:
    virtual ~IStylePreviewControlCallbackHandler() = default;

    // A value outside the offered list: true after writing it into `value`.
    virtual bool selectNewStyle(const StylePreviewControl& control, std::string& value) = 0;
    // The preview image of a value; a null icon when it has none.
    virtual QIcon getIconForStyle(const std::string& value) = 0;
    // Whether a recently used value may still be offered.
    virtual bool isValidStyle(const std::string& value);
    // Attaches the handler's picker to the control's manage button.
    virtual void setOnManagedButtonClicked(std::shared_ptr<StylePreviewControl> control) = 0;
    // A new non-empty value of a control; handlers record it as recent.
    virtual void styleChanged(const kvon::Dom& value);
    // Every value the user can choose, in the order to offer them.
    virtual kvon::Dom getStyles() = 0;
    // Recently used values in order, or null when there are none.
    virtual kvon::Dom getMruStyles() = 0;

    // Still-valid recent values first, then the other values.
    kvon::Dom getOrderedValues();
};

} // namespace kvon::uiplatform::controls
