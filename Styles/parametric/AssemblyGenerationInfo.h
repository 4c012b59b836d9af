#pragma once

// The generation options of a part or assembly: its volume type and the
// options of each of its parts.

#include <Styles/parametric/PartGenerationInfo.h>

#include <string>
#include <vector>

namespace kvon {

struct AssemblyGenerationInfo {
    std::string volumeType;
    std::vector<PartGenerationInfo> partInfos;

    void toDom(Dom& value) const;
    void fromDom(const Dom& value);
};

} // namespace kvon
