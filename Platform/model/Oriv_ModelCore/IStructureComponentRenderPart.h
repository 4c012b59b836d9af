#pragma once

// One sub-part of a structure part as it is drawn (a pier's cap or column):
// its volume type and its render materials.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kvon::ModelCore {

class IStructureComponentRenderMaterial;

class IStructureComponentRenderPart {
public:
    virtual ~IStructureComponentRenderPart();

    virtual std::wstring name() const = 0;
    virtual int32_t volumeType() const = 0;
    virtual void setVolumeType(int32_t volumeType) = 0;
    // Its materials by name (the first of a name where two share one).
    virtual std::map<std::wstring, std::shared_ptr<IStructureComponentRenderMaterial>> materials() const = 0;
    // A new material at the end of its list, with an empty render style.
    virtual std::shared_ptr<IStructureComponentRenderMaterial> createMaterial(const std::wstring& name,
                                                                              const std::wstring& texture) = 0;
};

} // namespace kvon::ModelCore
