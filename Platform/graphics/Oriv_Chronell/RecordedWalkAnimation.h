#pragma once

// A walk recorded in the view: the camera at each recorded moment and the
// seconds from the start of the recording to that moment.

#include <Oriv_Chronell/CanvasItem.h>

#include <vector>

namespace kvon {

class RecordedWalkAnimation : public CanvasItem {
public:
    // The two lists run in parallel; the longer one is cut to the shorter.
    void setRecordedPath(const std::vector<TimelineCamera>& cameras, const std::vector<double>& elapsedTimes);
    std::vector<TimelineCamera> getRecordedCameras() const;
    std::vector<double> getElapsedTimes() const;

private:
    friend class StoryboardItem;
    using CanvasItem::CanvasItem;
};

} // namespace kvon
