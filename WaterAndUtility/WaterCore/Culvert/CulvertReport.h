#pragma once

// The analysis report of one culvert: a small web page made from the report
// template folder (its "index.html" and "js/oriv-culvert.js" hold the
// placeholders), written into an output folder. Values are HTML-escaped in
// the page and JSON strings in the script. The copy is made in a fresh
// folder beside the output and renamed into place only when complete, so a
// failed write leaves the older report whole.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <limits>
#include <string>
#include <vector>

namespace kvon::ModelCore::ModelWater {
class ICulvertModelInfo;
}

namespace kvon::WaterCore {

// The road over a culvert, in metres: its crest (the centre line over the
// barrel's middle) and its width there; NaN where there is no road.
struct CulvertEmbankment {
    double crestElevation = std::numeric_limits<double>::quiet_NaN();
    double topWidth = std::numeric_limits<double>::quiet_NaN();
};

class CulvertReport {
public:
    struct Row {
        std::string name, value, unit;
    };
    struct Point {
        std::string position, depth;
    };
    struct Data {
        std::string culvertName;
        std::vector<Row> modelProperties, analysisData, embankmentProperties;
        std::vector<Point> waterProfile;
        std::string waterProfileUnit;
    };

    using Embankment = CulvertEmbankment;

    // The rows of a culvert and its last analysis, lengths in the culture's
    // unit; `sizeName` as the panel shows it. The embankment's rows come
    // from the road over it: none without one.
    static Data FromCulvert(const ModelCore::ModelWater::ICulvertModelInfo& culvert, const std::string& name,
                            const std::string& sizeName, UnitCulture culture, const Embankment& embankment = {});

    // The value of the first row named `item` in the model properties, the
    // analysis data and the embankment properties, in that order, with its
    // unit after a blank; empty when none has it.
    static std::string Item(const Data& data, const std::string& item);
    // The script's table of rows: pairs of rows, each pair one array of four
    // JSON strings (the last row of an odd count padded with two empty ones).
    static std::string RowTable(const std::vector<Row>& rows);
    static std::string ProfilePoints(const std::vector<Point>& points, const std::string& unit);
    // Every occurrence, left to right; inserted text is not searched again.
    static void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value);

    // False, logged at error level, when the template cannot be copied or a
    // filled file cannot be read or written; the output folder is then left
    // as it was.
    static bool Write(const Data& data, const std::wstring& templateFolder, const std::wstring& outputFolder);
};

} // namespace kvon::WaterCore
