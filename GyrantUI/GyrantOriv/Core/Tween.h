#pragma once

#include <GyrantUI/GyrantOriv/Core/AnimationClock.h>

#include <cstdint>

namespace Gyrant {

// One double moving from start to target over duration seconds; it
// advances whenever its value is read. Curve 1 is a sine ease-in-out, any
// other value linear.
class Tween {
public:
    double target = 0.0;
    double start = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;
    bool running = false;
    AnimationClock clock;
    int32_t curve = 0;

    Tween() = default;
    Tween(double start, double target, double duration, int32_t curve);
    Tween(const Tween&) = default;
    Tween& operator=(const Tween&) = default;
    ~Tween();

    void Start(double start, double target, double duration, int32_t curve);
    void Restart();
    void Set(double start, double target, double duration, int32_t curve);
    void SetValue(double x);
    void Stop();
    bool IsRunning() const { return running; }
    // The read that passes the end returns the target and stops the tween.
    double Value();

    Tween operator+(double d) const;
    Tween operator-(double d) const;
    Tween operator*(double d) const;
    Tween operator/(double d) const;
    Tween& operator+=(double d);
    Tween& operator-=(double d);
    Tween& operator*=(double d);
    Tween& operator/=(double d);
    // Comparisons read Value, so they advance the animation.
    bool operator<(double d) { return Value() < d; }
    bool operator<=(double d) { return Value() <= d; }
    bool operator>(double d) { return Value() > d; }
    bool operator>=(double d) { return Value() >= d; }

private:
    double CurveValue() const;
};

} // namespace Gyrant
