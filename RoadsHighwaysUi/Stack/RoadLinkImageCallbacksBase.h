#pragma once

// The style row of the road-creation panel: a preview of the road's
// assembly or manual style with the style's name; a click opens a picker.

#include <memory>
#include <string>

class QPixmap;

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon {

class RoadLinkImageCallbacksBase {
public:
    virtual ~RoadLinkImageCallbacksBase();

    // Nothing for an empty style id or without an active document.
    virtual void fillLinkImage(const std::string& styleId, std::string& displayName, QPixmap& preview,
                               std::string& value);
    virtual void openPicker(const std::shared_ptr<Platform::Properties::Property>& value);

protected:
    RoadLinkImageCallbacksBase() = default;
};

} // namespace kvon
