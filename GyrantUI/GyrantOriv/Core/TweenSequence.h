#pragma once

#include <GyrantUI/GyrantOriv/Core/Tween.h>

#include <vector>

namespace Gyrant {

// Tweens played one after another. The sequence advances only while it is
// read: each tween starts when the previous one was read past its end.
class TweenSequence {
public:
    bool active = false;
    bool startPending = false;
    int32_t index = 0;
    std::vector<Tween> tweens;

    TweenSequence() = default;
    explicit TweenSequence(double value);
    TweenSequence(const TweenSequence& other);
    TweenSequence& operator=(const TweenSequence& other);

    void Append(const Tween& tween);
    void Play();
    void StopAll();
    void SetValue(double value);
    double Value();
    bool IsRunning();
    void Clear();
    int Count() const { return int(tweens.size()); }

    TweenSequence operator+(double d) const;
    TweenSequence operator-(double d) const;
    TweenSequence operator*(double d) const;
    TweenSequence operator/(double d) const;
    TweenSequence& operator+=(double d);
    TweenSequence& operator-=(double d);
    TweenSequence& operator*=(double d);
    TweenSequence& operator/=(double d);
    bool operator<(double d) { return Value() < d; }
    bool operator<=(double d) { return Value() <= d; }
    bool operator>(double d) { return Value() > d; }
    bool operator>=(double d) { return Value() >= d; }
};

} // namespace Gyrant
