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
    void setStation(double station) { m_station = station; }
    bool addToLibrary(const std::wstring& name);

private:
    double m_station = 0.0;
};

} // namespace kvon::ComponentModel
