#pragma once

namespace kvon::ReleaseChannel {

// Whether the running build belongs to the preview release channel, a fixed
// property of the build. Features that exist only in preview builds ask it.
bool IsPreviewBuild();

} // namespace kvon::ReleaseChannel
