#include "ReleaseChannel.h"

namespace kvon::ReleaseChannel {

bool IsPreviewBuild()
{
    // The general channel unless configured with -DORIV_PREVIEW_BUILD=ON.
#ifdef ORIV_PREVIEW_BUILD
    return true;
#else
    return false;
#endif
}

} // namespace kvon::ReleaseChannel
