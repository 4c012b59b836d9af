#include "PipeAnalysisResultCSVExporter.h"

#include <Oriv_PipeNetSolver/HydraulicUtils.h>
#include <Oriv_PipeNetSolver/NetworkAnalysisManager.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QFile>

#include <cmath>

namespace kvon {

PipeAnalysisResultCSVExporter::~PipeAnalysisResultCSVExporter() = default;

std::wstring PipeAnalysisResultCSVExporter::Real(double value)
{
    return StringUtils::Double2String(value, -1);
}

bool PipeAnalysisResultCSVExporter::create(const std::wstring& path)
{
    const std::wstring folder = File::ParentFolder(path);
    if (!folder.empty() && !File::CheckCreateDirectory(folder)) {
        KVON_LOG(Log::Error, L"Can't create directory: " << folder);
        return false;
    }
    if (m_stream.is_open()) {
        m_stream.setstate(std::ios::failbit);
        KVON_LOG(Log::Error, L"Can't open file: " << path);
        return false;
    }
    // Binary: the line ends are written as CR LF on every platform.
    m_stream.open(QFile::encodeName(QString::fromStdWString(File::AbsoluteFilePath(path))).toStdString(),
                  std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_stream.good()) {
        KVON_LOG(Log::Error, L"Can't open file: " << path);
        return false;
    }
    return true;
}

bool PipeAnalysisResultCSVExporter::addRow(const std::vector<std::wstring>& cells)
{
    if (!m_stream.is_open() || !m_stream.good())
        return false;
    std::wstring line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += L',';
        line += cells[i];
    }
    if (line.empty())
        return true;
    m_stream << ToUtf8(line) << "\r\n";
    m_stream.flush();
    return m_stream.good();
}

const std::vector<std::wstring>& PipeAnalysisGradeLineExporter::Headers()
{
    static const std::vector<std::wstring> headers = {
        L"Strcture ID", L"D (m)", L"Manning", L"End Invert (m)", L"Start Invert (m)", L"Q (cms)", L"L (m)",
        L"V (m/s)", L"Normal Depth (m)", L"Critical Depth (m)", L"Velocity Head (m)", L"EGLo (m)", L"HGLo (m)",
        L"Sf (m/m)", L"Total Pipe Losses (m)", L"EGLi (m)", L"HGLi (m)", L"Ea (m)", L"EGLa (m)", L"Ho (m)",
        L"Hf (m)", L"Hb (m)", L"Hc (m)", L"He (m)", L"Hj (m)", L"Ei (m)", L"DI", L"Eai (m)", L"Benching Coef",
        L"Angled Coef", L"Plunging Coef", L"Ha (m)"};
    return headers;
}

bool PipeAnalysisGradeLineExporter::create(const std::wstring& path)
{
    return PipeAnalysisResultCSVExporter::create(path) && addRow(Headers());
}

bool PipeAnalysisGradeLineExporter::addAnalysisRecord(int64_t structureId, double endInvert,
                                                      const solvane::PipeInfo& pipe,
                                                      const solvane::PipeAnalysisResult& result)
{
    if (!result.config || !result.additionalData) {
        KVON_LOG(Log::Error, "Invalid result data: Config / AdditionalData to export analysis record... ");
        return false;
    }
    const auto& a = *result.additionalData;
    const double length = pipe.getLength();
    const double ha = std::max(0.0, (a.benchingCoef + a.angledCoef + a.plungingCoef) * (a.Eai - a.Ei));
    return addRow({std::to_wstring(structureId), Real(pipe.getDiameter()), Real(pipe.manningN), Real(endInvert),
                   Real(endInvert + solvane::HydraulicUtils::CalcElevationIncrease(length, pipe.getSlope())),
                   Real(result.config->flow), Real(length), Real(a.velocity), Real(a.normalDepth),
                   Real(a.criticalDepth), Real(a.velocityHead), Real(result.EGLo), Real(result.HGLo),
                   Real(a.frictionSlope), Real(a.Hf + a.Hb + a.Hc + a.He + a.Hj), Real(result.EGLi),
                   Real(result.HGLi), Real(a.Ea), Real(result.EGLa), Real(a.Ho), Real(a.Hf), Real(a.Hb), Real(a.Hc),
                   Real(a.He), Real(a.Hj), Real(a.Ei), Real(a.DI), Real(a.Eai), Real(a.benchingCoef),
                   Real(a.angledCoef), Real(a.plungingCoef), Real(ha)});
}

const std::vector<std::wstring>& PipeSizingResultExporter::Headers()
{
    static const std::vector<std::wstring> headers = {
        L"Pipe ID", L"Str. ID - From", L"Str. ID - To", L"Manning", L"Length (m)", L"C*A (m2)", L"Default C",
        L"ToC (min)", L"Travel Time (min)", L"I (mm/hr)", L"Q (cms)", L"Pipe Dia. (m)", L"Velocity (m/s)",
        L"Up Invert (m)", L"Down Invert (m)", L"Slope"};
    return headers;
}

bool PipeSizingResultExporter::create(const std::wstring& path)
{
    return PipeAnalysisResultCSVExporter::create(path) && addRow(Headers());
}

bool PipeSizingResultExporter::addSizingRecord(int64_t pipeId, int64_t fromStructureId, int64_t toStructureId,
                                               const solvane::NetworkOptConfig& config,
                                               const solvane::PipeOptResult& result)
{
    const auto* extra = result.additionalData.get();
    const auto* peak = extra ? extra->peakFlow.get() : nullptr;
    const auto* catchment = peak ? peak->catchmentInfo.get() : nullptr;
    if (!catchment) {
        KVON_LOG(Log::Error, "Invalid result data: AdditionalData / PeakFlow / CatchmentInfo to export sizing record... ");
        return false;
    }
    constexpr double perMinute = 1.0 / 60.0;
    const solvane::Vec3& s = result.startPoint;
    const solvane::Vec3& e = result.endPoint;
    const double plan2 = (e.x - s.x) * (e.x - s.x) + (e.y - s.y) * (e.y - s.y);
    const double slope = plan2 > 1e-8 ? (s.z - e.z) / std::sqrt(plan2) : 0.0;
    return addRow({std::to_wstring(pipeId), std::to_wstring(fromStructureId), std::to_wstring(toStructureId),
                   Real(config.defaultManning), Real(std::sqrt(plan2 + (e.z - s.z) * (e.z - s.z))),
                   Real(catchment->area * catchment->runoffCoefficient), Real(catchment->runoffCoefficient),
                   Real(catchment->timeOfConcentration * perMinute), Real(extra->travelTime * perMinute),
                   Real(peak->intensity), Real(peak->runoffFlow + peak->otherInflow), Real(result.diameter),
                   Real(extra->velocity), Real(s.z - result.diameter / 2.0), Real(e.z - result.diameter / 2.0),
                   Real(slope)});
}

} // namespace kvon
