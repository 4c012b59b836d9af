#pragma once

namespace kvon {
namespace MessageBarType {

// The look of a message bar. Other values are stored but change nothing.
enum eType {
    eNone = 0,
    eFailure = 1,
    eWarning = 2,
    eSuccess = 3,
    eTip = 4,
    eInformation = 5,
};

} // namespace MessageBarType
} // namespace kvon
