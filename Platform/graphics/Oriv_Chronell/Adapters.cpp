/*
 * Supplies the adapters' destructors and plain ViewAdapter behaviour: a view from a default
 * camera, a setter that ignores its camera and a null thumbnail.
 */
#include "DocumentAdapter.h"
#include "ViewAdapter.h"

#include <Oriv_Image/IImage.h>

namespace kvon {

DocumentAdapter::~DocumentAdapter() = default;
ViewAdapter::~ViewAdapter() = default;

TimelineViewInfo ViewAdapter::getCurrentView()
{
    return TimelineViewInfo(TimelineCamera());
}

void ViewAdapter::setCurrentView(const TimelineCamera&) {}

std::shared_ptr<IImage> ViewAdapter::createSceneThumbnail(const TimelineCamera&, int, int)
{
    return nullptr;
}

} // namespace kvon
