#pragma once

// The default icon of each kind of feature (its class type), as the model
// explorer, the shell and the panels show it.

#include <Oriv_Data/ClassTypes.h>

#include <QString>

namespace kvon {

class AssetUtil {
public:
    // The icon resource path of the class type; a type without an icon of
    // its own gets ":/Icons/Common/FeatureClass.png" (and a debug log line).
    static QString GetDefaultIconPath(ClassType type);

    AssetUtil() = delete;
};

} // namespace kvon
