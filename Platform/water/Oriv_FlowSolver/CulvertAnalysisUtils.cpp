#include "CulvertAnalysisUtils.h"

#include "CulvertHydraulics.h"
#include "CulvertHydrologyData.h"
#include "CulvertModelData.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace solvane {

namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kCubicFeetPerCubicMetre = 35.3146667;

using Table = std::map<int, std::shared_ptr<const CulvertEntranceCoefficients>>;

std::mutex& tableMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Table>& tableSlot()
{
    static std::shared_ptr<const Table> table;
    return table;
}

std::shared_ptr<const Table> currentTable()
{
    std::lock_guard<std::mutex> lock(tableMutex());
    return tableSlot();
}

bool fail(std::wstring* error, const std::wstring& text)
{
    KVON_LOG(kvon::Log::Error, text);
    if (error)
        *error = text;
    return false;
}

bool positive(double value) { return std::isfinite(value) && value > 0.0; }

} // namespace

bool CulvertAnalysisUtils::LoadEntranceTypes(const std::wstring& resourceDataPath)
{
    const std::wstring path = kvon::File::ConcatPaths(resourceDataPath, L"Standards/Drainage/CulvertEntranceTypes.json");
    kvon::Dom root;
    std::string parseError;
    if (resourceDataPath.empty() || !kvon::DomReaderJson::FromFilename(path, root, &parseError)) {
        KVON_LOG(kvon::Log::Error, L"The culvert entrance table cannot be read: " << path);
        return false;
    }
    const kvon::Dom& rows = root["entranceTypes"];
    auto table = std::make_shared<Table>();
    for (size_t i = 0; i < rows.size(); ++i) {
        const kvon::Dom& row = rows[i];
        auto entry = std::make_shared<CulvertEntranceCoefficients>();
        entry->code = static_cast<int>(row["code"].asInt(0));
        entry->name = row["name"].asString();
        entry->shape = static_cast<int>(row["shape"].asInt(0));
        entry->material = static_cast<int>(row["material"].asInt(0));
        entry->form = static_cast<int>(row["form"].asInt(0));
        entry->K = row["K"].asDouble(-1.0);
        entry->M = row["M"].asDouble(-1.0);
        entry->c = row["c"].asDouble(-1.0);
        entry->Y = row["Y"].asDouble(-1.0);
        entry->Ks = row["Ks"].asDouble(-0.5);
        entry->ke = row["ke"].asDouble(-1.0);
        if (entry->code <= 0 || (entry->form != 1 && entry->form != 2) || entry->K < 0.0 || entry->M < 0.0
            || entry->c < 0.0 || entry->Y < 0.0 || entry->ke < 0.0 || table->count(entry->code)) {
            KVON_LOG(kvon::Log::Error, L"The culvert entrance table has a malformed row " << i << L": " << path);
            return false;
        }
        (*table)[entry->code] = entry;
    }
    if (table->empty()) {
        KVON_LOG(kvon::Log::Error, L"The culvert entrance table has no rows: " << path);
        return false;
    }
    std::lock_guard<std::mutex> lock(tableMutex());
    tableSlot() = table;
    return true;
}

bool CulvertAnalysisUtils::HasEntranceTypes() { return currentTable() != nullptr; }

std::shared_ptr<const CulvertEntranceCoefficients> CulvertAnalysisUtils::GetEntranceCoefficients(int code)
{
    const auto table = currentTable();
    if (!table)
        return nullptr;
    const auto found = table->find(code);
    return found == table->end() ? nullptr : found->second;
}

std::vector<int> CulvertAnalysisUtils::GetEntranceTypes(int material, bool asAnalysed)
{
    std::vector<int> codes;
    const auto table = currentTable();
    if (!table)
        return codes;
    const int rowsOf = (asAnalysed && material == CulvertMaterialPlastic) ? CulvertMaterialConcretePipe : material;
    for (const auto& [code, row] : *table)
        if (material == CulvertMaterialNone || row->material == rowsOf)
            codes.push_back(code);
    return codes;
}

std::vector<int> CulvertAnalysisUtils::GetMaterialTypes(int shape)
{
    std::vector<int> materials;
    const auto table = currentTable();
    if (!table)
        return materials;
    auto add = [&materials](int material) {
        if (std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
    };
    for (const auto& entry : *table) {
        const auto& row = entry.second;
        if (shape != CulvertShapeNone && row->shape != shape)
            continue;
        add(row->material);
        if (row->material == CulvertMaterialConcretePipe)
            add(CulvertMaterialPlastic);
    }
    std::sort(materials.begin(), materials.end());
    return materials;
}

bool CulvertAnalysisUtils::Analyze(const std::shared_ptr<CulvertModelData>& model,
                                   const std::shared_ptr<CulvertHydrologyData>& hydrology, std::wstring* error)
{
    if (!model || !hydrology)
        return fail(error, L"The culvert has no model or hydrology record");
    CulvertHydrologyData& h = *hydrology;
    const CulvertModelData& m = *model;
    h.clearResults();

    const auto row = GetEntranceCoefficients(m.EntranceType);
    if (!row)
        return fail(error, L"Entrance type " + std::to_wstring(m.EntranceType) + L" has no coefficients");
    if (row->shape != m.Shape)
        return fail(error, L"Entrance type " + std::to_wstring(m.EntranceType) + L" is not for this barrel shape");
    const bool metric = m.DataUnit != DataUnitFeet;
    const double ft = metric ? kFeetPerMetre : 1.0;
    const double cfs = metric ? kCubicFeetPerCubicMetre : 1.0;

    hds5::BarrelSection section;
    section.shape = m.Shape;
    section.riseFt = m.Rise * ft;
    section.spanFt = (m.Shape == CulvertShapeCircular ? m.Rise : m.Span) * ft;
    const double lengthFt = m.Length * ft;
    if (m.Shape != CulvertShapeCircular && m.Shape != CulvertShapeBox && m.Shape != CulvertShapePipeArch)
        return fail(error, L"Culvert shape " + std::to_wstring(m.Shape) + L" is unknown");
    if (!positive(section.riseFt) || !positive(section.spanFt) || !positive(lengthFt) || !positive(m.ManningN)
        || m.BarrelCount < 1)
        return fail(error, L"The culvert needs a rise, span, length, Manning's n and barrel count above 0");
    if (!std::isfinite(h.DesignFlow) || h.DesignFlow < 0.0 || !std::isfinite(m.InletInvert)
        || !std::isfinite(m.OutletInvert))
        return fail(error, L"The culvert's flow or inverts are not valid numbers");
    if (h.TailwaterType < CulvertTailwaterMeanCriticalAndRise || h.TailwaterType > CulvertTailwaterConstantElevation)
        return fail(error, L"Tailwater type " + std::to_wstring(h.TailwaterType) + L" is unknown");

    const double slope = m.slope();
    const double rise = section.riseFt;
    const double q = h.DesignFlow * cfs / m.BarrelCount;
    hds5::InletCoefficients k;
    k.form = row->form;
    k.K = row->K;
    k.M = row->M;
    k.c = row->c;
    k.Y = row->Y;
    k.Ks = row->Ks;

    CulvertInletFlowType flowType = CulvertInletFlowNone;
    const double hwi = q > 0.0 ? hds5::inletHeadwaterFt(section, k, q, slope, &flowType) : 0.0;
    const double dc = hds5::criticalDepthFt(section, q);
    const double yn = hds5::normalDepthFt(section, q, m.ManningN, slope);

    double tw = 0.0;
    switch (h.TailwaterType) {
    case CulvertTailwaterMeanCriticalAndRise: tw = (dc + rise) / 2.0; break;
    case CulvertTailwaterCriticalDepth: tw = dc; break;
    case CulvertTailwaterCrown: tw = rise; break;
    case CulvertTailwaterNormalDepth: tw = h.TailwaterDepth * ft; break;
    default: tw = (h.TailwaterElevation - m.OutletInvert) * ft; break;
    }
    if (!std::isfinite(tw))
        return fail(error, L"The culvert's tailwater is not a valid number");
    tw = std::max(tw, 0.0);

    const double fullArea = hds5::fullAreaSqFt(section);
    const double headLoss = q > 0.0 ? hds5::outletHeadLossFt(section, q, m.ManningN, lengthFt, row->ke) : 0.0;
    const double ho = q > 0.0 ? (tw >= rise ? tw : std::max(tw, (dc + rise) / 2.0)) : 0.0;
    const double hwo = q > 0.0 ? std::max(0.0, ho + headLoss - lengthFt * slope) : 0.0;
    const bool inletControl = hwi >= hwo;

    auto velocityAt = [&](double depthFt) {
        const double area = hds5::flowAreaSqFt(section, std::min(depthFt, rise));
        return area > 0.0 ? q / area : 0.0;
    };
    const double normalVelocity = q > 0.0 ? velocityAt(yn) : 0.0;
    const double outletVelocity = q > 0.0 ? (inletControl ? normalVelocity : velocityAt(std::max(dc, tw))) : 0.0;

    h.BarrelFlow = q / cfs;
    h.CriticalDepth = dc / ft;
    h.NormalDepth = yn / ft;
    h.Tailwater = tw / ft;
    h.FullVelocity = q / fullArea / ft;
    h.HeadLoss = headLoss / ft;
    h.OutletHydraulicDepth = ho / ft;
    h.InletFlowType = q > 0.0 ? flowType : CulvertInletFlowNone;
    h.InletHeadwater = hwi / ft;
    h.OutletHeadwater = hwo / ft;
    h.Headwater = std::max(hwi, hwo) / ft;
    h.HeadwaterElevation = m.InletInvert + h.Headwater;
    h.ControlType = q > 0.0 ? (inletControl ? CulvertControlInlet : CulvertControlOutlet) : CulvertControlNone;
    h.OutletVelocity = outletVelocity / ft;
    h.NormalDepthVelocity = normalVelocity / ft;
    return true;
}

} // namespace solvane
