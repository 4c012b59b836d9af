#pragma once

// Writes a rainfall to a plain text data file; one derived class per
// rainfall sub-type.

#include <Oriv_StormSeries/Rainfall.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class RainfallExporter {
public:
    explicit RainfallExporter(std::shared_ptr<solvane::Rainfall> rainfall);
    RainfallExporter(const RainfallExporter&) = default;
    virtual ~RainfallExporter();

    // True when the file was written; a rainfall of another sub-type writes
    // nothing and leaves an existing file alone.
    bool export2DataFile(const std::string& filePath);
    // The lines of the last export (UTF-8).
    const std::vector<std::string>& lines() const { return m_lines; }

protected:
    std::shared_ptr<solvane::Rainfall> getRainfall() const { return m_rainfall; }
    // A number with a fixed count of digits after the decimal point.
    static std::string Number(double value, int digits);

private:
    virtual std::vector<std::string> genHeader() const = 0;
    virtual std::vector<std::string> genDataTable() const = 0;
    virtual bool isTypeMatched() const = 0;

    std::vector<std::string> m_lines;
    std::shared_ptr<solvane::Rainfall> m_rainfall;
};

} // namespace kvon
