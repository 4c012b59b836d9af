#pragma once

#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_Visualization/VisOptions.h>

#include <atomic>
#include <map>
#include <mutex>

namespace kvon {

// The graphics context behind a 3-D view's canvas. The view draws with the
// options it holds; whoever changes them copies the record, edits the copy
// and hands it back whole.
//
// The rendering pause count may be changed from any thread (long model
// updates pause rendering while they run); everything else belongs to the
// view's thread.
class BrivoGraphicsContext : public ICanvas {
public:
    BrivoGraphicsContext() = default;
    ~BrivoGraphicsContext() override = default;

    BrivoGraphicsContext(const BrivoGraphicsContext&) = delete;
    BrivoGraphicsContext& operator=(const BrivoGraphicsContext&) = delete;

    virtual const VisOptions& getVisOptions() const;
    virtual void setVisOptions(const VisOptions& options);

    // --- ICanvas ---
    int width() const override;
    int height() const override;
    void pauseRendering() override;
    // Unmatched resumes are ignored: the count never goes below 0.
    void resumeRendering() override;
    bool renderingPaused() const override;
    bool containsOverlay(const ClassFeatureID& id) const override;
    void setTerrainOverlayOpacity(const ClassFeatureID& id, float opacity) override;
    void setTerrainOverlayVisible(const ClassFeatureID& id, bool visible) override;

    // The view tells its context the size of its drawing surface.
    void setSize(int width, int height);

    // The camera's current view point.
    const ViewPoint& viewPoint() const;
    void setViewPoint(const ViewPoint& viewPoint);

    // Display state of one overlay; opacity 1 and visible until set.
    float terrainOverlayOpacity(const ClassFeatureID& id) const;
    bool terrainOverlayVisible(const ClassFeatureID& id) const;

private:
    struct OverlayDisplay {
        float opacity = 1.0f;
        bool visible = true;
    };

    VisOptions m_visOptions;
    ViewPoint m_viewPoint;
    int m_width = 0;
    int m_height = 0;
    std::atomic<int> m_renderPauseCount{0};
    std::map<ClassFeatureID, OverlayDisplay> m_overlays;
};

} // namespace kvon
