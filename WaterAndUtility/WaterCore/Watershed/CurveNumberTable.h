#pragma once

// The curve-number table of a model: CurveNumber(LANDUSECODE, SOILCODE, CN)
// in N.files/Drainage/CurveNumber/144C0204-494B-4C2D-A3BA-E58BC2E71C68.sqlite,
// else the shipped copy (TR-55 Table 2-2). Read whole when opened, so one
// watershed's tree asks the file once. SOILCODE is the soil group's letter
// ("C") or its character code (67, as the soil features store it); a row
// with anything else is left out, logged.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace kvon {

namespace api {
class CoreModel;
}

class CurveNumberTable {
public:
    static const wchar_t* const FileName;

    // Null when neither file can be read (logged).
    static std::shared_ptr<const CurveNumberTable> Open(const api::CoreModel* model);
    static std::shared_ptr<const CurveNumberTable> FromFile(const std::wstring& path);

    // −1 when the table has no row for the pair; of several rows the first
    // counts. `soilCode` is a letter's character code, either case.
    int curveNumber(int landUseCode, int soilCode) const;
    // True when some row gives this curve number.
    bool hasCurveNumber(int curveNumber) const;

private:
    std::map<std::pair<int, int>, int> m_rows;
    std::set<int> m_curveNumbers;
};

} // namespace kvon
