#pragma once

// One material of a structure part's render part: its name, its texture
// (in the form the extended services' texture mapping gives) and the render
// style the user chose for it.

#include <string>

namespace kvon::ModelCore {

class IStructureComponentRenderMaterial {
public:
    virtual ~IStructureComponentRenderMaterial();

    virtual std::wstring name() const = 0;
    virtual std::wstring texture() const = 0;
    virtual std::wstring renderStyle() const = 0;
    // Pending until the part's update writes its definition back.
    virtual void setRenderStyle(const std::wstring& style) = 0;
};

} // namespace kvon::ModelCore
