#pragma once

// The sublayers of component roads, supplied from outside through the
// dependency-injection context; nothing here registers one.

#include <memory>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class ISublayerUtil {
public:
    virtual ~ISublayerUtil() = default;
    // The road's components changed: its sublayers follow them.
    virtual void updateSublayers(const std::shared_ptr<ModelCore::IRoadModel>& road) = 0;

protected:
    ISublayerUtil() = default;
};

} // namespace kvon
