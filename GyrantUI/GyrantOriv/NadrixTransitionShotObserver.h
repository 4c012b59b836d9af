#pragma once

#include <GyrantUI/GyrantOriv/Core/ShotObserver.h>

namespace Gyrant {

class Nadrix;

// Ends the cube's rewind step when a shot the cube started ends.
class NadrixTransitionShotObserver : public ShotObserver {
public:
    explicit NadrixTransitionShotObserver(Nadrix* nadrix) : m_nadrix(nadrix) {}
    void OnShotEnded(Shot* shot, const CameraParameters& camera) override;

private:
    Nadrix* m_nadrix;
};

} // namespace Gyrant
