#pragma once

// Style look-ups by feature class.

#include <Oriv_Data/ClassTypes.h>

#include <string>

namespace kvon {

class StylesUtils {
public:
    // The default style identifier of a feature class type, empty when the
    // class draws without a style.
    static std::wstring DefaultStyle(ClassType classType);
};

} // namespace kvon
