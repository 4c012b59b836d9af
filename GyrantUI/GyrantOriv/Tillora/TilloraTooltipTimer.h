#pragma once

#include <GyrantUI/GyrantOriv/Core/IntervalTimer.h>

namespace Gyrant {

class Tillora;

// Shows and hides the shown wheel's tooltips between pointer moves.
class TilloraTooltipTimer : public IntervalTimer {
public:
    void OnTimer() override;

    Tillora* target = nullptr;
};

} // namespace Gyrant
