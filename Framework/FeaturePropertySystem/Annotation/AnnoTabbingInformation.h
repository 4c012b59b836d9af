#pragma once

// An editable label in the Tab order of the floating components.

#include <Oriv_Visualization/AnnoAPI.h>

namespace kvon {
namespace DesignGeometry {

struct AnnoTabbingInformation {
    AnnoID id = AnnoAPI::InvalidID;
    AnnoAPI* anno = nullptr;

    bool isOnScreen() const
    {
        if (id == AnnoAPI::InvalidID || !anno)
            return false;
        const BBox<2, float> box = anno->getAnnoScreenBBox(id);
        return box.max.x >= box.min.x && box.max.y >= box.min.y;
    }
};

} // namespace DesignGeometry
} // namespace kvon
