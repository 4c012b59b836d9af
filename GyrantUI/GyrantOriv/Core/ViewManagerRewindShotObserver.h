#pragma once

#include <GyrantUI/GyrantOriv/Core/ShotObserver.h>

namespace Gyrant {

class RewindHistory;

// Commits the final camera of a view manager's camera command to the
// rewind history, so the command's end can be stepped back to.
class ViewManagerRewindShotObserver : public ShotObserver {
public:
    explicit ViewManagerRewindShotObserver(RewindHistory* history) : history(history) {}
    ~ViewManagerRewindShotObserver() override = default;
    void OnShotEnded(Shot* shot, const CameraParameters& camera) override;

    RewindHistory* history; // may be null
};

} // namespace Gyrant
