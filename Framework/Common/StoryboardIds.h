#pragma once

// The storyboard identifier of a file name that encodes none, and of items
// created without one.

#include <string>

namespace kvon {

static const std::string EmptyStoryboardId;

} // namespace kvon
