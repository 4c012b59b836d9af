#pragma once

// Builds rainfalls from their files.

#include <Oriv_StormSeries/Rainfall.h>

#include <memory>
#include <string>

namespace solvane {

class RainfallGenerator {
public:
    // The source type of a content item (".PraxItem" JSON); the only one read.
    static constexpr int SourceType_PraxItem = 6;

    // Empty when the file cannot be read as a rainfall (logged).
    static std::shared_ptr<Rainfall> buildRainfall(const std::wstring& filePath, int sourceType);
    // As buildRainfall; an equation rainfall gets `parser` when one is given.
    static std::shared_ptr<Rainfall> buildCustomRainfall(const std::wstring& filePath, int sourceType,
                                                         std::shared_ptr<EquationParser> parser);
    // The rainfall of an item already read.
    static std::shared_ptr<Rainfall> fromItem(const kvon::Dom& item);
    // Why the reader refuses a rainfall's item although its numbers parse, in
    // the words it logs: an empty equation, an equation of more than 100
    // return periods or durations, a negative intensity (a table's entry, or
    // an equation's value at one of its return periods and durations), with
    // where. Empty when there is none: editors check with this before saving.
    static std::string refusalOf(const Rainfall& rainfall);
};

// What the drainage engine reads its rainfall from.
class RainfallConfig {
public:
    const std::wstring& getRainfallFilePath() const { return m_filePath; }
    void setRainfallFilePath(const std::wstring& path) { m_filePath = path; }
    std::shared_ptr<EquationParser> getEquationParser() const { return m_parser; }
    void setEquationParser(std::shared_ptr<EquationParser> parser) { m_parser = std::move(parser); }
    // The design storm's return period, years.
    double getReturnPeriod() const { return m_returnPeriod; }
    void setReturnPeriod(double years) { m_returnPeriod = years; }

private:
    std::wstring m_filePath;
    double m_returnPeriod = 10.0;
    std::shared_ptr<EquationParser> m_parser;
};

} // namespace solvane
