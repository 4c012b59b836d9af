#pragma once

// Data that a road model derives from its design and keeps beside it. It can
// fall behind the design (for example in a model written by an older
// version); the road model then reports it not valid until it is rebuilt.

namespace kvon::ModelCore {

class IRoadAuxiliary {
public:
    virtual ~IRoadAuxiliary();

    // Whether it matches the road's current design.
    virtual bool isValid() const = 0;
    // Derives it again from the road's design.
    virtual void rebuild() = 0;
};

} // namespace kvon::ModelCore
