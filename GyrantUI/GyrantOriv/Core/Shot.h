#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class CameraOperations;

// How a shot that moves by an amount places the move around its start.
enum ShotAnchor : int32_t { AnchorStart = 0, AnchorCentre = 1, AnchorEnd = 2 };
enum TrackDirection : int32_t { TrackRight = 0, TrackLeft = 1, TrackForward = 2, TrackBackward = 3 };
enum ZoomDirection : int32_t { ZoomIn = 0, ZoomOut = 1 };

// A self-running camera animation. Each Step computes the camera for the
// elapsed time, then advances the time, so the first step shows progress 0
// and a shot of duration D ends on the first step with elapsed time >= D.
class Shot {
public:
    double elapsedTime = 0.0;
    double progress = 0.0;

    Shot() = default;
    virtual ~Shot() = default;
    virtual void Begin(CameraOperations* operations) = 0;
    // False on the step that finishes the shot (its camera still written).
    virtual bool Step(double timeStep, CameraParameters& camera) = 0;
    virtual double GetElapsedTime() const { return elapsedTime; }
    virtual double GetProgress() const { return progress; }

    // Sine ease-in-out over [0, 1]; with a fraction f the move completes at f.
    static double Ease(double t);
    static double EaseWithFraction(double t, double fraction);
    // The applied share of an amount for eased progress w, or false for an
    // anchor outside ShotAnchor.
    static bool AnchoredFraction(int32_t anchor, double w, double& fraction);
    // Orthographic extents scaled with the viewing distance against start.
    static void FollowDistance(CameraParameters& camera, const CameraParameters& start);

protected:
    // Sets progress for this step (eased, or 1 at the end) and returns
    // whether the shot still runs after it.
    bool BeginStep(double duration, bool withFraction = false, double fraction = 1.0);

private:
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
};

} // namespace Gyrant
