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
    // The road menu's commands: lay sublayers under the road's components,
    // take them away again, and open the sublayers' own editor.
    virtual void addSublayers(const std::shared_ptr<ModelCore::IRoadModel>& road) = 0;
    virtual void deleteSublayers(const std::shared_ptr<ModelCore::IRoadModel>& road) = 0;
    virtual void editSublayers() = 0;

protected:
    ISublayerUtil() = default;
};

} // namespace kvon
