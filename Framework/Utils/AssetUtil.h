#pragma once

// The default icon of each kind of feature (its class type), as the model
// explorer, the shell and the panels show it, the translated word for one or
// several features of the kind, and the display name of a feature.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <QString>

namespace kvon {

class CityObject;
class Database;

class AssetUtil {
public:
    // The icon resource path of the class type; a type without an icon of
    // its own gets ":/Icons/Common/FeatureClass.png" (and a debug log line).
    static QString GetDefaultIconPath(ClassType type);
    // "Road" or "Roads"; a type without one gets "<unknown feature type>", a
    // debug log line and `known` false.
    static QString GetTranslatedDesignator(ClassType type, bool plural, bool* known = nullptr);
    // The feature's name; without one the singular designator and the
    // feature number ("Road 42").
    static QString GetObjectName(const CityObject& object);
    // The same for a feature of the database; empty for no feature or one
    // that is not found.
    static QString GetObjectName(const Database* db, const ClassFeatureID& id);

    AssetUtil() = delete;
};

} // namespace kvon
