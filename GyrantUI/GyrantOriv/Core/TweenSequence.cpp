#include <GyrantUI/GyrantOriv/Core/TweenSequence.h>

namespace Gyrant {

TweenSequence::TweenSequence(double value)
{
    SetValue(value);
}

TweenSequence::TweenSequence(const TweenSequence& other)
    : active(other.active), startPending(other.startPending), index(other.index), tweens(other.tweens)
{
}

TweenSequence& TweenSequence::operator=(const TweenSequence& other)
{
    if (this == &other)
        return *this;
    for (Tween& t : tweens)
        t.Stop();
    active = other.active;
    startPending = other.startPending;
    index = other.index;
    tweens = other.tweens;
    return *this;
}

void TweenSequence::Append(const Tween& tween)
{
    StopAll();
    tweens.push_back(tween);
}

void TweenSequence::Play()
{
    if (tweens.empty())
        return;
    StopAll();
    index = 0;
    startPending = true;
    tweens[0].Restart();
}

void TweenSequence::StopAll()
{
    if (tweens.empty())
        return;
    for (Tween& t : tweens)
        t.Stop();
    active = false;
    index = 0;
}

void TweenSequence::SetValue(double value)
{
    if (tweens.empty()) {
        tweens.push_back(Tween(0.0, value, 0.0, 0));
        return;
    }
    StopAll();
    for (Tween& t : tweens) {
        t.Stop();
        t.target = value;
    }
}

double TweenSequence::Value()
{
    if (tweens.empty())
        return 0.0;
    Tween& current = tweens[size_t(index)];
    if (startPending) {
        current.Stop();
        current.Restart();
        const double value = current.Value();
        active = true;
        startPending = false;
        return value;
    }
    if (current.IsRunning()) {
        active = true;
        return current.Value();
    }
    if (index < Count() - 1) {
        active = true;
        ++index;
        Tween& next = tweens[size_t(index)];
        next.Restart();
        return next.Value();
    }
    active = false;
    return current.Value();
}

bool TweenSequence::IsRunning()
{
    if (tweens.empty())
        return false;
    if (tweens[size_t(index)].IsRunning()) {
        active = true;
        return true;
    }
    return active && index < Count() - 1;
}

void TweenSequence::Clear()
{
    active = false;
    index = 0;
    tweens.clear();
}

TweenSequence TweenSequence::operator+(double d) const
{
    TweenSequence s(*this);
    s += d;
    return s;
}

TweenSequence TweenSequence::operator-(double d) const
{
    TweenSequence s(*this);
    s -= d;
    return s;
}

TweenSequence TweenSequence::operator*(double d) const
{
    TweenSequence s(*this);
    s *= d;
    return s;
}

TweenSequence TweenSequence::operator/(double d) const
{
    TweenSequence s(*this);
    s /= d;
    return s;
}

TweenSequence& TweenSequence::operator+=(double d)
{
    for (Tween& t : tweens)
        t += d;
    return *this;
}

TweenSequence& TweenSequence::operator-=(double d)
{
    for (Tween& t : tweens)
        t -= d;
    return *this;
}

TweenSequence& TweenSequence::operator*=(double d)
{
    for (Tween& t : tweens)
        t *= d;
    return *this;
}

TweenSequence& TweenSequence::operator/=(double d)
{
    for (Tween& t : tweens)
        t /= d;
    return *this;
}

} // namespace Gyrant
