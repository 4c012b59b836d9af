#pragma once

// An inlet and the gutter it sits in. Lengths in feet, the grate opening
// area in ft², the curb throat height and the local depression in inches.
// InletLocation: 1 sag, 2 on grade. InletType: 4 curb opening, 5 grate,
// 6 combination. GrateType: the splash-over table's code (1 when 0).

#include <cstdint>
#include <memory>

namespace kvon {
class Dom;
}

namespace solvane {

class GutterModelData;

class InletModelData {
public:
    InletModelData();
    virtual ~InletModelData();
    virtual void toDom(kvon::Dom& target) const;
    virtual bool fromDom(const kvon::Dom& source);

    std::shared_ptr<GutterModelData> GutterModel; // never empty
    int32_t InletLocation = 0;
    int32_t InletType = 0;
    int32_t GrateType = 0;
    double GrateWidth = 0.0;
    double GrateLength = 0.0;
    double GrateOpeningArea = 0.0;
    double CurbOpeningLength = 0.0;
    double CurbThroatHeight = 0.0;
    double LocalDepression = 0.0;
};

} // namespace solvane
