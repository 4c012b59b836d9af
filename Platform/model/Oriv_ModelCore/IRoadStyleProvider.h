#pragma once

// What a road model tells of the style it is drawn with.

#include <string>

namespace kvon::ModelCore {

class IRoadStyleProvider {
public:
    virtual ~IRoadStyleProvider();
    // The street style the road is drawn with; empty when it names none.
    virtual std::wstring getStyleName() const = 0;
};

} // namespace kvon::ModelCore
