#pragma once

#include <Oriv_Platform/Math/BBox.h>

#include <mutex>

namespace kvon {

// What a view shows, shared with the tile-cache updater so that tiles in
// view are generated first. The view writes, the updater's thread reads.
class ViewSync {
public:
    ViewSync() = default;
    virtual ~ViewSync();

    // The longitude-latitude box in view; empty when unknown.
    void setViewRegion(const BBox2d& llBox);
    BBox2d viewRegion() const;

private:
    mutable std::mutex m_mutex;
    BBox2d m_viewRegion;
};

} // namespace kvon
