#pragma once

// What the style user interface shows for a style type, given by its type
// name ("Street", "MaterialGroup", ...): the user's name for it and its
// icon.

#include <QString>

#include <string>

namespace kvon {

class MarrowUiUtils {
public:
    // The translated name of the type; the type name itself for a type
    // this layer does not know.
    static QString Translate(const std::wstring& typeName);
    // The type's icon in the application's resources, as a path below the
    // resource root ("/Icons/Styles/..."); empty for a type without one.
    static QString GetIconPath(const std::wstring& typeName);
};

} // namespace kvon
