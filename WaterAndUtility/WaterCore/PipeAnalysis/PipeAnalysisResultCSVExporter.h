#pragma once

// The two CSV reports of a network analysis: UTF-8, cells joined by ","
// (no quoting: no cell holds one), each row ended by CR LF and flushed, so
// a report stays readable when an analysis stops half-way. Reals in the
// shortest text that reads back the same, "." whatever the locale.

#include <cstdint>
#include <fstream>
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

    static std::wstring Real(double value);

protected:
    std::ofstream m_stream;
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
