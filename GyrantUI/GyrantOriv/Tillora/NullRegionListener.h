#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

// The listener of background and marker regions: records the pointer and
// the press, nothing more.
class NullRegionListener : public RegionListener {
public:
    using RegionListener::RegionListener;
};

} // namespace Gyrant
