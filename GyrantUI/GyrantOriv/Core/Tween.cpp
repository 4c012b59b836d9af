#include <GyrantUI/GyrantOriv/Core/Tween.h>

#include <cmath>

namespace Gyrant {

Tween::Tween(double start_, double target_, double duration_, int32_t curve_)
    : target(target_), start(start_), duration(duration_), curve(curve_)
{
}

Tween::~Tween()
{
    Stop();
}

void Tween::Start(double start_, double target_, double duration_, int32_t curve_)
{
    start = start_;
    target = target_;
    duration = duration_;
    curve = curve_;
    Restart();
}

void Tween::Restart()
{
    elapsed = 0.0;
    running = true;
    clock.Start();
}

void Tween::Set(double start_, double target_, double duration_, int32_t curve_)
{
    Stop();
    start = start_;
    target = target_;
    duration = duration_;
    curve = curve_;
}

void Tween::SetValue(double x)
{
    Stop();
    target = x;
}

void Tween::Stop()
{
    elapsed = 0.0;
    if (running) {
        clock.Tick();
        running = false;
    }
}

double Tween::CurveValue() const
{
    double f;
    if (elapsed <= 0.0)
        f = 0.0;
    else if (elapsed >= duration)
        f = 1.0;
    else if (curve == 1)
        f = (std::sin((elapsed / duration - 0.5) * 3.141592653589793) + 1.0) / 2.0;
    else
        f = elapsed / duration;
    return start + (target - start) * f;
}

double Tween::Value()
{
    if (!running)
        return target;
    clock.Tick();
    elapsed += clock.lastDelta;
    if (elapsed <= duration) {
        const double value = CurveValue();
        clock.Start();
        return value;
    }
    elapsed = 0.0;
    clock.Tick();
    running = false;
    return target;
}

Tween Tween::operator+(double d) const
{
    Tween t(*this);
    t += d;
    return t;
}

Tween Tween::operator-(double d) const
{
    Tween t(*this);
    t -= d;
    return t;
}

Tween Tween::operator*(double d) const
{
    Tween t(*this);
    t *= d;
    return t;
}

Tween Tween::operator/(double d) const
{
    Tween t(*this);
    t /= d;
    return t;
}

Tween& Tween::operator+=(double d)
{
    target += d;
    start += d;
    return *this;
}

Tween& Tween::operator-=(double d)
{
    target -= d;
    start -= d;
    return *this;
}

Tween& Tween::operator*=(double d)
{
    target *= d;
    start *= d;
    return *this;
}

Tween& Tween::operator/=(double d)
{
    return *this *= 1.0 / d;
}

} // namespace Gyrant
