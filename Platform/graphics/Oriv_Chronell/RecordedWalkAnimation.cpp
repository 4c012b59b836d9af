/*
 * Stores a recorded walk as one array in which each element is a camera's stored form with its
 * elapsed time added. Both getters walk that array in order, so their results match index by
 * index.
 */
#include "RecordedWalkAnimation.h"

#include <algorithm>

namespace kvon {

void RecordedWalkAnimation::setRecordedPath(const std::vector<TimelineCamera>& cameras,
                                            const std::vector<double>& elapsedTimes)
{
    Dom path = Dom::Array();
    // Five cameras with three times store three elements.
    const size_t count = std::min(cameras.size(), elapsedTimes.size());
    for (size_t i = 0; i < count; ++i) {
        Dom element = ViewToDom(TimelineViewInfo(cameras[i]))["camera"];
        element["elapsedTime"] = elapsedTimes[i];
        path.append(std::move(element));
    }
    store("recordedPath", path);
}

std::vector<TimelineCamera> RecordedWalkAnimation::getRecordedCameras() const
{
    std::vector<TimelineCamera> cameras;
    for (const Dom& element : data()["recordedPath"].array()) {
        // ViewFromDom expects a whole view, so the bare camera is wrapped in one again.
        Dom view = Dom::Object();
        view["camera"] = element;
        cameras.push_back(ViewFromDom(view).camera);
    }
    return cameras;
}

std::vector<double> RecordedWalkAnimation::getElapsedTimes() const
{
    std::vector<double> times;
    for (const Dom& element : data()["recordedPath"].array())
        times.push_back(element["elapsedTime"].asDouble(0.0));
    return times;
}

} // namespace kvon
