#pragma once

// The built-in intensity-duration-frequency table: per return period the
// coefficients of i = B / (t + D)^E (FHWA HEC-22, 3rd ed., eq. 2-2), t in
// minutes, i in the unit of B. Read once from the built-in rainfall item of
// the local content library.

#include <Oriv_Json/Dom.h>

#include <string>
#include <vector>

namespace kvon {

class RainfallIDFContent {
public:
    enum IDFDataType {
        IDFDataType_None = 0,
        // Return periods in years with coefficients B, D and E.
        IDFDataType_ReturnPeriodYearBDE = 2,
    };

    // The content item of the built-in table.
    static const wchar_t* const BuiltInItemUri;

    // Loads the table from the local library that the model core services name.
    explicit RainfallIDFContent(IDFDataType dataType);
    // Loads the table from the library registered for (or made on) `libraryFolder`.
    RainfallIDFContent(IDFDataType dataType, const std::wstring& libraryFolder);

    IDFDataType dataType() const { return m_dataType; }
    std::vector<double> getReturnPeriods() const;
    // 0 when the table has no such return period or the denominator vanishes.
    double calculateIntensity(double returnPeriodYears, double durationMin) const;

private:
    void load(const std::wstring& libraryFolder);

    Dom m_idf;
    IDFDataType m_dataType;
};

} // namespace kvon
