#pragma once

// The design geometry of a road as its road model holds it. Only what the
// application asks of it is here; how the geometry is stored belongs to the
// road model.

namespace kvon::ModelCore {

class IRoadGeometry {
public:
    virtual ~IRoadGeometry();

    // Length along the road in model units (metres).
    virtual double getLength() const = 0;
};

} // namespace kvon::ModelCore
