#pragma once

// The two CSV reports of a network analysis: UTF-8, cells joined by ","
// (no quoting: no cell holds one), each row ended by CR LF and flushed, so
// a report stays readable when an analysis stops half-way. Reals with the
// decimals an engineer reads them to (millimetres, litres a second), "."
// whatever the locale. Each row names its features by their model names
// beside their numbers; a name holding "," or a quote is quoted.

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace solvane {
class NetworkOptConfig;
class PipeInfo;
struct PipeAnalysisResult;
struct PipeOptResult;
} // namespace solvane

namespace kvon {

class PipeAnalysisResultCSVExporter {
public:
    PipeAnalysisResultCSVExporter() = default;
    virtual ~PipeAnalysisResultCSVExporter();
    PipeAnalysisResultCSVExporter(const PipeAnalysisResultCSVExporter&) = delete;
    PipeAnalysisResultCSVExporter& operator=(const PipeAnalysisResultCSVExporter&) = delete;

    // Creates the parent folder and opens the file, truncating it. A second
    // create fails and leaves the writer failed.
    virtual bool create(const std::wstring& path);
    // One row; a row that joins to nothing is not written.
    virtual bool addRow(const std::vector<std::wstring>& cells);

    // The model's names of the pipes and structures the rows name, by
    // feature number; a feature without a name is named by its number.
    void setNames(std::map<int64_t, std::wstring> pipes, std::map<int64_t, std::wstring> structures);

    // `value` to `decimals` places; never "-0".
    static std::wstring Fixed(double value, int decimals);
    // A text cell: quoted, its quotes doubled, when it holds "," or a quote.
    static std::wstring Text(const std::wstring& text);

protected:
    std::wstring pipeName(int64_t id) const;
    std::wstring structureName(int64_t id) const;

    std::ofstream m_stream;
    std::map<int64_t, std::wstring> m_pipeNames;
    std::map<int64_t, std::wstring> m_structureNames;
};

class PipeAnalysisGradeLineExporter : public PipeAnalysisResultCSVExporter {
public:
    static const std::vector<std::wstring>& Headers();
    bool create(const std::wstring& path) override;
    bool addAnalysisRecord(int64_t structureId, double endInvert, const solvane::PipeInfo& pipe,
                           const solvane::PipeAnalysisResult& result);
};

class PipeSizingResultExporter : public PipeAnalysisResultCSVExporter {
public:
    static const std::vector<std::wstring>& Headers();
    bool create(const std::wstring& path) override;
    bool addSizingRecord(int64_t pipeId, int64_t fromStructureId, int64_t toStructureId,
                         const solvane::NetworkOptConfig& config, const solvane::PipeOptResult& result);
};

} // namespace kvon
