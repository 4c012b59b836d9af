#include "ReleaseChannel.h"

namespace kvon::ReleaseChannel {

bool IsPreviewBuild()
{
    // There is one release channel here, the general one; a preview build
    // would be configured with ORIV_PREVIEW_BUILD defined.
#ifdef ORIV_PREVIEW_BUILD
    return true;
#else
    return false;
#endif
}

} // namespace kvon::ReleaseChannel
