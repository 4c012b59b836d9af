#pragma once

// Saves the road's section at a station as an assembly style.

#include "RoadSubSelectionController.h"

namespace kvon::ComponentModel {

class ComponentRoadSaveAssemblyToolController : public RoadSubSelectionController {
public:
    using RoadSubSelectionController::RoadSubSelectionController;

    enum NameError { NameOk = 0, NameEmpty = 1, NameBadCharacter = 2, NameExists = 3 };
    // Whether the name can become a style of the library.
    NameError validateName(const std::wstring& name, bool exists) const;
    // The library's id for an assembly of that name; false, with the
    // NameError in `errorType`, when the name cannot be used.
    bool getStyleId(const std::wstring& name, std::wstring& styleId, int& errorType) const;
    // The name offered in the save panel: one the library already holds
    // gets the first free number after it ("Name 2", "Name 3", ...), so the
    // offer can be saved as it stands.
    void refreshDefaultName(std::wstring& name) const;
    // Adds the road's section at the station to the library under the
    // style id, as one undo step named `editText`.
    bool addToLibrary(const std::wstring& styleId, double station, const std::wstring& editText);

protected:
    std::wstring hoverMessageKey() const override { return L"COMPONENTROAD_SAVETOOL_HOVER_MSG"; }
};

} // namespace kvon::ComponentModel
