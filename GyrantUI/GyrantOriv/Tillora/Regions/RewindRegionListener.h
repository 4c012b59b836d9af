#pragma once

#include <GyrantUI/GyrantOriv/Core/IntervalTimer.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class DynamicIcon2D;
class Tillora;

// Goes back through the rewind history: a click steps back one view; a
// hold or a drag opens the film strip and scrubs through it.
class RewindRegionListener : public RegionListener {
public:
    class ShowTimelineTimer : public IntervalTimer {
    public:
        explicit ShowTimelineTimer(RewindRegionListener* listener) : listener(listener) {}
        void OnTimer() override { listener->OnShowTimer(); }

    private:
        RewindRegionListener* listener;
    };
    class HideTimelineTimer : public IntervalTimer {
    public:
        explicit HideTimelineTimer(RewindRegionListener* listener) : listener(listener) {}
        void OnTimer() override { listener->OnHideTimer(); }

    private:
        RewindRegionListener* listener;
    };

    RewindRegionListener(TrackMenu* menu, Tillora* wheel);

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void Render() override;
    void LoadResources(bool load) override;

    void OnShowTimer();
    void OnHideTimer();

    Tillora* wheel;
    ShowTimelineTimer showTimer;
    HideTimelineTimer hideTimer;
    DynamicIcon2D* pointerLabel = nullptr;
    DynamicIcon2D* emptyHud = nullptr;

private:
    void ShowTimeline();
    void RequestUpdate();
};

} // namespace Gyrant
