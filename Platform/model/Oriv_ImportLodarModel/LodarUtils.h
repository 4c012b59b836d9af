#pragma once

// What the civil-design import library knows of the drafting product that
// local import of civil-design drawings needs.

namespace kvon {

class LodarUtils {
public:
    // Whether the drafting product version needed for local import is
    // installed. Never on this platform: the product does not exist here.
    static bool RequiredLdrxIsInstalled();
};

} // namespace kvon
