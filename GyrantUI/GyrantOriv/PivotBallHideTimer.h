#pragma once

#include <GyrantUI/GyrantOriv/Core/IntervalTimer.h>

namespace Gyrant {

class PivotBall;

// Hides its ball when it fires and asks for a frame without it.
class PivotBallHideTimer : public IntervalTimer {
public:
    explicit PivotBallHideTimer(PivotBall* ball) : ball(ball) {}
    void OnTimer() override;

private:
    PivotBall* ball;
};

} // namespace Gyrant
