/*
 * Plays through a list of cameras by blending the two keys around the current fraction of the
 * duration. Step works from elapsedTime before advancing it, and once the duration is reached it
 * shows the last key exactly and reports the end.
 */
#include <GyrantUI/GyrantOriv/Core/KeyframeShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

void KeyframeShot::Begin(CameraOperations*) {}

bool KeyframeShot::Step(double timeStep, CameraParameters& camera)
{
    const std::vector<CameraParameters>& keys = parameters.keyframes;
    if (keys.empty()) {
        // Nothing to play: finish with the camera as it is.
        progress = 1.0;
        return false;
    }
    const int n = int(keys.size());
    // A duration of 0 ends here, before the division below.
    if (elapsedTime >= parameters.duration) {
        progress = 1.0;
        camera = keys[size_t(n - 1)];
        return false;
    }
    const double u = elapsedTime / parameters.duration;
    progress = u;
    const double x = (n - 1) * u;
    int l, h;
    double t;
    const std::vector<double>& times = parameters.keyTimes;
    if (times.size() != keys.size()) {
        // Without one time per key the keys are evenly spaced: 5 keys at u = 0.6 give x = 2.4, so
        // l = 2, h = 3 and t = 0.4.
        l = int(std::floor(x));
        h = int(std::ceil(x));
        t = h > l ? (x - l) / double(h - l) : 0.0;
    } else {
        // Even spacing is only a first guess, which the two loops move to the interval that holds
        // u.
        l = std::min(std::max(int(std::floor(x)), 0), n - 1);
        while (l > 0 && u < times[size_t(l)])
            --l;
        while (l < n - 1 && u > times[size_t(l + 1)])
            ++l;
        h = (u == times[size_t(l)] || l == n - 1) ? l : l + 1;
        // Two keys at the same time give a span of 0, hence t = 0.
        const double span = times[size_t(h)] - times[size_t(l)];
        t = h > l && span > 0.0 ? (u - times[size_t(l)]) / span : 0.0;
    }
    if (t < 0.0)
        t = 0.0;
    if (t > 1.0)
        t = 1.0;
    if (h == l) {
        camera = keys[size_t(h)];
    } else {
        const CameraParameters& a = keys[size_t(l)];
        const CameraParameters& b = keys[size_t(h)];
        camera.eye = Lerp(a.eye, b.eye, t);
        camera.target = Lerp(a.target, b.target, t);
        camera.pivot = Lerp(a.pivot, b.pivot, t);
        camera.up = Unit(Lerp(a.up, b.up, t));
        LerpLens(camera, a, b, t);
    }
    elapsedTime += timeStep;
    return true;
}

} // namespace Gyrant
