#pragma once

namespace Gyrant {

// An abstract constraint on camera values; nothing derives from it yet.
class Constraint {
public:
    virtual ~Constraint() = default;
    virtual bool Applies() const = 0;
    virtual void Apply() = 0;
};

} // namespace Gyrant
