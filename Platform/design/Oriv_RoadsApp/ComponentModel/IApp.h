#pragma once

// What a component-road controller needs of the application: the styles
// library. Implemented by the tool that owns it.

#include <string>

namespace kvon {
class Dom;
}

namespace kvon::ComponentModel {

class IApp {
public:
    virtual ~IApp();
    // The references of the assembly style; false when there is none.
    virtual bool assemblyReferences(const std::wstring& styleId, Dom& references) const = 0;
    // The style the road's definition names as its assembly.
    virtual std::wstring roadAssemblyStyle() const = 0;
    // Adds an assembly style of that name to the model's styles.
    virtual bool saveAssemblyStyle(const std::wstring& name, const Dom& references) = 0;
};

} // namespace kvon::ComponentModel
