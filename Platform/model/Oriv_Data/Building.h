#pragma once

// A building (ClassType_Building): a footprint with a roof.

#include <Oriv_Data/CityFeature.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fdo {
class Database;
class TableDef;
class Value;
} // namespace fdo

namespace kvon {

class Building : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_Building;

    // The height of the roof above the footprint (metres; may be null).
    static const std::wstring& _RoofHeight();
    // Read as TRUE or FALSE: the roof height is above sea level, not the footprint.
    static const std::wstring& _RoofHeightAbsolute();
    static const std::wstring& _BaseColor();
    static const std::wstring& _RoofMaterial();
    // The building's height above its footprint, kept beside the roof
    // height by sample and imported models.
    static const std::wstring& _Height();

    // Before `edited` (the height or the roof height) of the rows `ids` is
    // set to `value` through `writer`: sets the other of the two so that
    // they still agree (roof = base + height for an absolute roof, the same
    // value for a relative one), each row from its own stored values. Rows
    // without a stored partner keep it. True when the table has not both
    // columns or the update ran.
    static bool KeepHeightsTogether(const fdo::Database& writer, const fdo::TableDef& table,
                                    const std::wstring& edited, const fdo::Value& value,
                                    const std::vector<int64_t>& ids);

    // The height of a building's roof above sea level (metres). `roofHeight`
    // and `height` (the "Height" column) are NaN where null; `roofAbove`:
    // the roof height is over the footprint (the absolute flag is in the
    // table and not set). A roof height over the footprint counts only above
    // 0; without a roof height a positive "Height" stands over the ground.
    // NaN when the building has no roof. `ground` is asked only when needed.
    static double RoofTop(double roofHeight, bool roofAbove, double height, const std::function<double()>& ground);
};

} // namespace kvon
