/*
 * Makes coordinate systems from codes, names and definitions through PROJ, and describes them
 * without holding on to a PROJ object. Create trims the text, looks in a shared cache and
 * otherwise has PROJ parse it; the factory then copies kind, name, WKT, code and unit into plain
 * fields. Methods that need PROJ again, such as GetWKT and IsEquivalent, rebuild the object from
 * the stored definition in the calling thread's context. Init checks the database and LL84 once
 * under a mutex, InitCatalogue fills the catalogue after it, and Cleanup empties the caches and
 * lets both run again.
 */
#include "SRSCoordSys.h"

#include <Oriv_Platform/Geo/ProjContext.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Geo/SRSUtils.h>
#include <Oriv_Platform/Geo/SrsLruCache.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace kvon {
namespace {

// Never destroyed, like the PROJ contexts: systems hold no PROJ object, but
// Cleanup, not static destruction, is the place to release them.
SrsLruCache<std::shared_ptr<SRSCoordSys>>& srsSystemCache()
{
    static auto* cache = new SrsLruCache<std::shared_ptr<SRSCoordSys>>(64);
    return *cache;
}

constexpr double kSrsEquatorialRadius = 6378137.0; // WGS 84, metres per radian on the equator
constexpr double kSrsPi = 3.14159265358979323846;

// Local engineering systems in the units of the units library.
struct SrsArbitrary {
    // Accepted by Create in any letter case, and returned by GetCode in this spelling.
    const char* code;
    // Also goes into the system's name, by which the code is found again when the system arrives
    // as WKT.
    const char* unitName;
    // Kept as text so that it enters the WKT digit for digit, without passing through a double.
    const char* metresPerUnit;
};
const SrsArbitrary kSrsArbitrarySystems[] = {
    {"XY-MM", "millimetre", "0.001"},
    {"XY-CM", "centimetre", "0.01"},
    {"XY-M", "metre", "1"},
    {"XY-KM", "kilometre", "1000"},
    {"XY-IN", "inch", "0.0254"},
    {"XY-FT", "foot", "0.3048"},
    {"XY-USFT", "US survey foot", "0.304800609601219"},
    {"XY-YD", "yard", "0.9144"},
    {"XY-MI", "Statute mile", "1609.344"},
};

// Used both to write the name into the WKT and to look it up again, so the two stay equal.
std::string srsArbitraryName(const SrsArbitrary& a)
{
    return std::string("Arbitrary X-Y (") + a.unitName + ")";
}

// Both axes carry the same unit, for XY-FT a foot of 0.3048 metres; the factory later reads the
// factor back from the first axis.
std::string srsArbitraryWkt(const SrsArbitrary& a)
{
    const std::string unit = std::string("LENGTHUNIT[\"") + a.unitName + "\"," + a.metresPerUnit + "]";
    return "ENGCRS[\"" + srsArbitraryName(a) + "\",EDATUM[\"Arbitrary\"],CS[Cartesian,2],"
           "AXIS[\"x\",east,ORDER[1]," + unit + "],AXIS[\"y\",north,ORDER[2]," + unit + "]]";
}

const SrsArbitrary* srsArbitraryByCode(const QString& code)
{
    for (const SrsArbitrary& a : kSrsArbitrarySystems)
        if (code.compare(QLatin1String(a.code), Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

const SrsArbitrary* srsArbitraryByName(const char* name)
{
    for (const SrsArbitrary& a : kSrsArbitrarySystems)
        if (name && srsArbitraryName(a) == name)
            return &a;
    return nullptr;
}

std::wstring srsWide(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8).toStdWString() : std::wstring();
}

// Only the first identifier counts. When either half is missing the result is empty, not a partial
// code.
std::string srsIdentifier(const PJ* object)
{
    const char* auth = Proj().get_id_auth_name(object, 0);
    const char* code = Proj().get_id_code(object, 0);
    return auth && code ? std::string(auth) + ":" + code : std::string();
}

// The EPSG code of a system given without one, when PROJ finds exactly that
// system in its database.
std::string srsIdentify(PJ_CONTEXT* ctx, const PJ* crs)
{
    // PROJ allocates this array beside the candidate list, with one entry per candidate, so it
    // needs its own release below.
    int* confidence = nullptr;
    PJ_OBJ_LIST* candidates = Proj().identify(ctx, crs, "EPSG", nullptr, &confidence);
    std::string id;
    if (candidates) {
        const int n = Proj().list_get_count(candidates);
        for (int i = 0; i < n && id.empty(); ++i) {
            // Below 100 the candidate is merely similar, and its code would name a different
            // system from the one given.
            if (confidence[i] < 100)
                continue;
            ProjObject candidate(Proj().list_get(ctx, candidates, i));
            if (candidate)
                id = srsIdentifier(candidate.get());
        }
        Proj().list_destroy(candidates);
    }
    Proj().int_list_destroy(confidence);
    return id;
}

// The horizontal part: the source of a bound system, the first part of a
// compound one.
ProjObject srsHorizontal(PJ_CONTEXT* ctx, const PJ* crs)
{
    // The clone gives the loop an object of its own, since crs stays with the caller. Each reset
    // fetches the inner system first and then frees the outer one.
    ProjObject part(Proj().clone(ctx, crs));
    // A compound system whose first part is bound takes two steps, and the third pass finds the
    // plain system and stops. If a step fails, the part becomes null and the factory refuses the
    // system.
    for (int depth = 0; part && depth < 3; ++depth) {
        const PJ_TYPE type = Proj().get_type(part.get());
        if (type == PJ_TYPE_BOUND_CRS)
            part.reset(Proj().get_source_crs(ctx, part.get()));
        else if (type == PJ_TYPE_COMPOUND_CRS)
            part.reset(Proj().crs_get_sub_crs(ctx, part.get(), 0));
        else
            break;
    }
    return part;
}

// Kind::Other alone does not mean refusal: a plain geodetic system is Other and usable, while a
// vertical one is Other and not usable, which makes the factory return null.
SRSCoordSys::Kind srsKindOf(PJ_TYPE type, bool* usable)
{
    *usable = true;
    switch (type) {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
        return SRSCoordSys::Kind::Geographic;
    case PJ_TYPE_PROJECTED_CRS:
        return SRSCoordSys::Kind::Projected;
    case PJ_TYPE_ENGINEERING_CRS:
        return SRSCoordSys::Kind::Arbitrary;
    case PJ_TYPE_GEOCENTRIC_CRS:
        return SRSCoordSys::Kind::Geocentric;
    case PJ_TYPE_GEODETIC_CRS:
    case PJ_TYPE_OTHER_CRS:
        return SRSCoordSys::Kind::Other;
    default: // vertical, temporal, parametric: no plan coordinates
        *usable = false;
        return SRSCoordSys::Kind::Other;
    }
}

// The units library's unit of an axis: by EPSG unit code, else by size.
Unit srsUnitOf(const char* authority, const char* code, double factor, bool angular)
{
    struct Known {
        const char* code;
        Unit unit;
    };
    static const Known known[] = {
        {"9001", UOM_Meter},        {"1025", UOM_Millimeter}, {"1033", UOM_Centimeter},
        {"9036", UOM_Kilometer},    {"9002", UOM_Foot},       {"9003", UOM_UsSurveyFoot},
        {"9096", UOM_Yard},         {"9093", UOM_Mile},       {"9035", UOM_UsSurveyMile},
        {"9102", UOM_Degree},       {"9122", UOM_Degree},     {"9101", UOM_Radian},
    };
    // The code is tried first because it is exact; a unit from another authority, or with a code
    // not in the table, falls through to the comparison by size.
    if (authority && code && std::strcmp(authority, "EPSG") == 0) {
        for (const Known& k : known)
            if (std::strcmp(k.code, code) == 0)
                return k.unit;
    }
    // The tolerance is relative and tight enough to keep the foot (0.3048) apart from the US
    // survey foot (0.304800609601219), which differ by about two parts in a million.
    auto same = [factor](double f) { return std::abs(f - factor) <= 1e-12 * f; };
    // For angles the factor is radians per unit, so a degree is pi / 180 and a radian is 1.
    if (angular) {
        if (same(kSrsPi / 180.0))
            return UOM_Degree;
        return same(1.0) ? UOM_Radian : UOM_None;
    }
    // Relies on the enumerators from millimetre to US survey mile being consecutive lengths; a
    // unit inserted between them takes part in the search.
    for (int u = UOM_Millimeter; u <= UOM_UsSurveyMile; ++u)
        if (same(UnitConverter::UnitToMeters(static_cast<Unit>(u), 1.0)))
            return static_cast<Unit>(u);
    return UOM_None;
}

// Brackets mark WKT or PROJJSON and a leading plus a PROJ string, for which a search by name is
// pointless. The text must not be empty, because front() reads its first character; Create turns
// blank input away earlier.
bool srsLooksLikeName(const std::string& text)
{
    return text.find_first_of("[{") == std::string::npos && text.front() != '+';
}

} // namespace

// Builds systems from PROJ objects; the only writer of SRSCoordSys' fields.
class SRSCoordSysFactory {
public:
    // `crs` lives in `ctx`. `definition` is what PROJ makes the system from
    // again; `code` the short code when the caller knows it.
    static std::shared_ptr<SRSCoordSys> make(PJ_CONTEXT* ctx, const PJ* crs, std::string definition,
                                             std::wstring code)
    {
        // The horizontal part supplies the kind and the unit, while name, WKT and identifier come
        // from the whole system. A compound system therefore keeps its own name and code.
        ProjObject horizontal = srsHorizontal(ctx, crs);
        bool usable = false;
        const SRSCoordSys::Kind kind =
            horizontal ? srsKindOf(Proj().get_type(horizontal.get()), &usable) : SRSCoordSys::Kind::Other;
        if (!usable) {
            KVON_LOG(Log::Warning, "coordinate systems: '" << Proj().get_name(crs)
                                                           << "' has no horizontal coordinates");
            return nullptr;
        }

        std::shared_ptr<SRSCoordSys> sys(new SRSCoordSys);
        sys->m_definition = std::move(definition);
        sys->m_kind = kind;
        sys->m_name = srsWide(Proj().get_name(crs));

        const char* const wktOptions[] = {"MULTILINE=NO", nullptr};
        sys->m_wkt = srsWide(Proj().as_wkt(ctx, crs, PJ_WKT2_2019, wktOptions));

        // Reached when an arbitrary system was given as WKT instead of by code: the name
        // "Arbitrary X-Y (foot)" brings back XY-FT.
        if (code.empty() && kind == SRSCoordSys::Kind::Arbitrary) {
            if (const SrsArbitrary* a = srsArbitraryByName(Proj().get_name(crs)))
                code = srsWide(a->code);
        }
        if (code.empty()) {
            std::string id = srsIdentifier(crs);
            // The database search is the last resort, after the caller's code and the system's own
            // identifier. The code may still be empty after it.
            if (id.empty() && kind != SRSCoordSys::Kind::Arbitrary)
                id = srsIdentify(ctx, crs);
            // A caller who passes OGC:CRS84 thus sees the same code as one who asks for LL84,
            // though the two get separate objects.
            code = id == "OGC:CRS84" ? std::wstring(L"LL84") : srsWide(id.c_str());
        }
        sys->m_code = std::move(code);

        ProjObject cs(Proj().crs_get_coordinate_system(ctx, horizontal.get()));
        double factor = 1.0;
        const char* unitAuthority = nullptr;
        const char* unitCode = nullptr;
        // The first axis stands for both. The factor is radians per unit for a geographic system
        // and metres per unit for a projected one; if the query fails, both unit fields keep their
        // defaults.
        if (cs && Proj().cs_get_axis_info(ctx, cs.get(), 0, nullptr, nullptr, nullptr, &factor, nullptr,
                                        &unitAuthority, &unitCode)) {
            sys->m_unitFactor = factor;
            sys->m_unit = srsUnitOf(unitAuthority, unitCode, factor, kind == SRSCoordSys::Kind::Geographic);
        }
        return sys;
    }
};

SRSCoordSys::~SRSCoordSys() = default;

// Format 0 is the WKT 2 text kept since creation; 1 (GDAL) and 2 (ESRI) are WKT 1 dialects
// generated anew on each call. The result is empty for an unknown format, without a PROJ context,
// or when the dialect cannot express the system.
std::wstring SRSCoordSys::GetWKT(int format) const
{
    if (format == 0)
        return m_wkt;
    PJ_WKT_TYPE type;
    switch (format) {
    case 1:
        type = PJ_WKT1_GDAL;
        break;
    case 2:
        type = PJ_WKT1_ESRI;
        break;
    default:
        KVON_LOG(Log::Warning, "coordinate systems: unknown WKT format " << format);
        return std::wstring();
    }
    PJ_CONTEXT* ctx = ProjContext::current();
    ProjObject crs(ctx ? Proj().create(ctx, m_definition.c_str()) : nullptr);
    const char* const options[] = {"MULTILINE=NO", nullptr};
    const char* wkt = crs ? Proj().as_wkt(ctx, crs.get(), type, options) : nullptr;
    if (!wkt)
        KVON_LOG(Log::Debug, "coordinate systems: '" << m_name << "' has no WKT form " << format);
    return srsWide(wkt);
}

bool SRSCoordSys::IsGeographic() const
{
    return m_kind == Kind::Geographic;
}

bool SRSCoordSys::IsArbitrary() const
{
    return m_kind == Kind::Arbitrary;
}

namespace {

// Shared by Init, InitCatalogue and Cleanup, which hold the mutex while they read or change the
// flags.
struct SrsInitState {
    std::mutex mutex;
    // An attempt was made, whatever its outcome; a failed one is not repeated until Cleanup.
    bool done = false;
    bool ok = false;
    bool catalogued = false;
};

SrsInitState& srsInitState()
{
    static SrsInitState state;
    return state;
}

// Logs plainly why nothing can work when PROJ or its database is missing;
// false then.
bool srsCheckDatabase()
{
    if (!ProjContext::functions())
        return false; // the loader logged why
    const std::string path = ProjContext::databasePath();
    if (!path.empty())
        return true;
    const char* data = std::getenv("PROJ_DATA");
    if (!data)
        data = std::getenv("PROJ_LIB");
    PJ_INFO info = Proj().info();
    KVON_LOG(Log::Error, "coordinate systems: PROJ " << info.version
                             << " cannot find its database proj.db (searched: " << info.searchpath
                             << (data ? std::string("; PROJ_DATA=") + data : std::string())
                             << "); no coordinate system can be made. Install the proj-data package "
                                "or set PROJ_DATA to the folder holding proj.db.");
    return false;
}

// The arbitrary systems and LL84 are added before the database is queried, so they are listed even
// when that query yields nothing.
SRSUtils::CoordSysList srsBuildCatalogue()
{
    SRSUtils::CoordSysList list;
    for (const SrsArbitrary& a : kSrsArbitrarySystems) {
        const std::string name = srsArbitraryName(a);
        list.emplace(L"Arbitrary", SRSUtils::CoordSysInfo{srsWide(a.code), srsWide(name.c_str()), true, false});
    }
    if (const std::shared_ptr<SRSCoordSys> ll84 = SRSCoordSys::LL84())
        list.emplace(L"Geographic", SRSUtils::CoordSysInfo{L"LL84", ll84->GetName(), false, true});

    PJ_CONTEXT* ctx = ProjContext::current();
    PROJ_CRS_LIST_PARAMETERS* params = ctx ? Proj().get_crs_list_parameters_create() : nullptr;
    if (!params)
        return list;
    const PJ_TYPE types[] = {PJ_TYPE_GEOGRAPHIC_2D_CRS, PJ_TYPE_PROJECTED_CRS};
    // Only the pointer is stored, so the array has to live until the query below has run.
    params->types = types;
    params->typesCount = sizeof(types) / sizeof(types[0]);
    params->allow_deprecated = 0;
    int count = 0;
    PROJ_CRS_INFO** infos = Proj().get_crs_info_list_from_database(ctx, "EPSG", params, &count);
    Proj().get_crs_list_parameters_destroy(params);
    std::set<std::string> listed; // PROJ lists a few systems twice
    for (int i = 0; infos && i < count; ++i) {
        const PROJ_CRS_INFO* info = infos[i];
        // The second member of insert's result is false for a code already seen, so the first
        // entry of a repeated system wins.
        if (!info->code || !listed.insert(info->code).second)
            continue;
        const bool geographic = info->type == PJ_TYPE_GEOGRAPHIC_2D_CRS;
        list.emplace(geographic ? L"Geographic" : L"Projected",
                     SRSUtils::CoordSysInfo{L"EPSG:" + srsWide(info->code), srsWide(info->name), false, geographic});
    }
    Proj().crs_info_list_destroy(infos);
    return list;
}

} // namespace

// A caller that needs the systems sooner can call Init itself: it waits on the mutex for a running
// attempt and gets the same answer.
std::future<bool> SRSCoordSys::InitAhead()
{
    return Tasks::Run(L"initializing coordinate systems (ahead)", [] { return Init(); });
}

bool SRSCoordSys::Init()
{
    SrsInitState& state = srsInitState();
    // Held through the whole first attempt, so that other threads wait for the outcome and do not
    // see done set while ok is still false.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.done)
        return state.ok;
    state.done = true;

    KVON_LOG_TIMING(L"coordinate systems: Init took ");
    // The order matters: LL84 remembers its first result for the life of the process, even a null
    // one, so it is not tried while the database is missing.
    if (!srsCheckDatabase() || !LL84())
        return state.ok = false;
    KVON_LOG(Log::Info, "coordinate systems: PROJ " << Proj().info().version << ", database "
                                                     << ProjContext::databasePath());
    return state.ok = true;
}

void SRSCoordSys::InitCatalogue()
{
    // Init locks the same mutex, which is not recursive, so it has to finish before the lock below
    // is taken.
    if (!Init())
        return;
    SrsInitState& state = srsInitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.catalogued)
        return;
    state.catalogued = true;
    KVON_LOG_TIMING(L"coordinate systems: the catalogue took ");
    // Built while the mutex is held, so a second caller returns only once the catalogue is in
    // place. Nothing called from here may call Init, which would wait for itself.
    SRSUtils::SetCatalogue(srsBuildCatalogue());
}

// Systems still held by callers stay valid through their shared pointers. The LL84 object is a
// function static and survives too, so a later Init reuses it.
void SRSCoordSys::Cleanup()
{
    SrsInitState& state = srsInitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    SRSUtils::SetCatalogue({});
    SRSTransform::ClearCache();
    srsSystemCache().clear();
    state.done = false;
    state.ok = false;
    state.catalogued = false;
}

std::shared_ptr<SRSCoordSys> SRSCoordSys::LL84()
{
    // The static is initialised once even when several threads arrive together. CRS84 is WGS 84
    // with longitude first, where EPSG:4326 puts latitude first.
    static const std::shared_ptr<SRSCoordSys> ll84 = []() -> std::shared_ptr<SRSCoordSys> {
        PJ_CONTEXT* ctx = ProjContext::current();
        ProjContext::resetError();
        ProjObject crs(ctx ? Proj().create(ctx, "OGC:CRS84") : nullptr);
        if (!crs) {
            // Called for its log line about a missing database; the result is not needed.
            srsCheckDatabase();
            KVON_LOG(Log::Error, "coordinate systems: cannot make LL84 (WGS 84 longitude/latitude): "
                                     << ProjContext::lastError(ctx));
            return nullptr;
        }
        return SRSCoordSysFactory::make(ctx, crs.get(), "OGC:CRS84", L"LL84");
    }();
    return ll84;
}

namespace {

std::shared_ptr<SRSCoordSys> srsCreateUncached(const QString& text)
{
    std::string definition = text.toStdString();
    std::wstring code;
    // Short forms become text that PROJ understands: xy-ft turns into WKT with the code XY-FT, and
    // bare digits such as 4326 into EPSG:4326. Other text goes to PROJ as it is.
    if (const SrsArbitrary* a = srsArbitraryByCode(text)) {
        definition = srsArbitraryWkt(*a);
        code = srsWide(a->code);
    } else if (std::all_of(definition.begin(), definition.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        definition = "EPSG:" + definition;
    }

    PJ_CONTEXT* ctx = ProjContext::current();
    if (!ctx)
        return nullptr;
    ProjContext::resetError();
    ProjObject crs(Proj().create(ctx, definition.c_str()));
    if (!crs && srsLooksLikeName(definition)) {
        // The exact name of a system in PROJ's database.
        const PJ_TYPE types[] = {PJ_TYPE_GEOGRAPHIC_2D_CRS, PJ_TYPE_GEOGRAPHIC_3D_CRS, PJ_TYPE_PROJECTED_CRS,
                                 PJ_TYPE_COMPOUND_CRS,      PJ_TYPE_ENGINEERING_CRS,   PJ_TYPE_GEOCENTRIC_CRS};
        // Any authority will do, but the match must be exact, and one result is enough.
        PJ_OBJ_LIST* found = Proj().create_from_name(ctx, nullptr, definition.c_str(), types,
                                                   sizeof(types) / sizeof(types[0]), 0, 1, nullptr);
        if (found && Proj().list_get_count(found) > 0) {
            crs.reset(Proj().list_get(ctx, found, 0));
            const std::string id = crs ? srsIdentifier(crs.get()) : std::string();
            // Later rebuilds hand the definition to create alone, which has just failed on the
            // name, so the identifier takes its place when there is one.
            if (!id.empty())
                definition = id;
        }
        Proj().list_destroy(found);
    }
    // PROJ also parses ellipsoids, datums and operations, which succeed in create but are no
    // coordinate systems.
    if (!crs || !Proj().is_crs(crs.get())) {
        // The missing database is tested first, since PROJ's own message for the failed text may
        // not point to it.
        const std::string reason =
            ProjContext::databasePath().empty() ? std::string("PROJ cannot find its database proj.db")
            : crs                               ? std::string("not a coordinate system")
                                                : ProjContext::lastError(ctx);
        KVON_LOG(Log::Warning, "coordinate systems: cannot make a coordinate system of '"
                                   << text.left(200) << "': " << reason);
        return nullptr;
    }
    return SRSCoordSysFactory::make(ctx, crs.get(), std::move(definition), std::move(code));
}

} // namespace

std::shared_ptr<SRSCoordSys> SRSCoordSys::Create(const std::wstring& codeOrDefinition)
{
    const QString text = QString::fromStdWString(codeOrDefinition).trimmed();
    if (text.isEmpty())
        return nullptr;
    // LL84 bypasses the cache, so it can be neither evicted nor cleared and the same object is
    // returned each time.
    if (text.compare(QLatin1String("LL84"), Qt::CaseInsensitive) == 0)
        return LL84();

    // Systems are immutable, so one object serves every caller of a text;
    // a text that names no system is remembered too (and logged once).
    const std::string key = text.toStdString();
    std::shared_ptr<SRSCoordSys> sys;
    // Lookup and insertion are separate steps, so two threads that miss together may each build
    // the system; either object serves. The key keeps its letter case, so epsg:4326 and EPSG:4326
    // are separate entries.
    if (!srsSystemCache().find(key, &sys)) {
        sys = srsCreateUncached(text);
        srsSystemCache().insert(key, sys);
    }
    return sys;
}

// With creatable set, a system without a code gives its WKT, or its definition if there is no WKT,
// as text for Create.
std::wstring SRSCoordSys::GetCode(bool creatable) const
{
    if (!m_code.empty() || !creatable)
        return m_code;
    return m_wkt.empty() ? QString::fromStdString(m_definition).toStdWString() : m_wkt;
}

// Decimals needed to show a step of 10^resolutionExponent metres. For -3 (a millimetre) a system
// in metres needs 3; in degrees one unit is about 111319 m on the equator, the step is about 9e-9
// degrees, and 9 decimals result.
int SRSCoordSys::GetPrecision(int resolutionExponent) const
{
    double metresPerUnit = m_unitFactor;
    if (m_kind == Kind::Geographic)
        metresPerUnit *= kSrsEquatorialRadius;
    // Written as a negation so that NaN is caught along with zero and negative factors.
    if (!(metresPerUnit > 0.0))
        return 0;
    const double resolution = std::pow(10.0, resolutionExponent) / metresPerUnit;
    // The small subtraction keeps an exact power of ten from being rounded up: a logarithm a hair
    // above 3 still gives 3, not 4.
    const int decimals = static_cast<int>(std::ceil(-std::log10(resolution) - 1e-9));
    // A step coarser than one unit gives a negative count, which becomes 0.
    return std::clamp(decimals, 0, 15);
}

bool SRSCoordSys::IsEquivalent(const SRSCoordSys& other) const
{
    // Equal definitions settle the common case without creating any PROJ object.
    if (this == &other || m_definition == other.m_definition)
        return true;
    PJ_CONTEXT* ctx = ProjContext::current();
    if (!ctx)
        return false;
    ProjObject a(Proj().create(ctx, m_definition.c_str()));
    ProjObject b(Proj().create(ctx, other.m_definition.c_str()));
    // Axis order is ignored for geographic systems, so the latitude-first and longitude-first
    // forms of one system count as equal.
    return a && b
           && Proj().is_equivalent_to_with_ctx(ctx, a.get(), b.get(),
                                             PJ_COMP_EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS);
}

std::shared_ptr<SRSCoordSys> SRSCoordSys::GetBestFittingUTM84Projection(const BBox2d& box) const
{
    if (box.isEmpty() || IsArbitrary())
        return nullptr;
    // Only the centre decides, so a box spanning several zones gets the zone of its middle.
    Vec3d centre(box.center().x, box.center().y, 0.0);
    const std::shared_ptr<SRSCoordSys> ll84 = LL84();
    std::shared_ptr<SRSTransform> toLL = ll84 ? SRSTransform::Create(this, ll84.get()) : nullptr;
    if (!toLL || !toLL->Transform(centre)) {
        KVON_LOG(Log::Warning, "coordinate systems: cannot locate the centre of the box in '" << m_name << "'");
        return nullptr;
    }
    const double lon = std::remainder(centre.x, 360.0); // -180 .. 180
    // Zones are six degrees wide, counted from -180: longitude 13.4 gives floor(193.4 / 6) + 1 =
    // 33. Exactly 180 would give 61, which the clamp brings back to 60.
    const int zone = std::clamp(static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1, 1, 60);
    // Zone 33 is EPSG:32633 in the north and EPSG:32733 in the south; the equator counts as north.
    const int epsg = (centre.y >= 0.0 ? 32600 : 32700) + zone;
    return Create(L"EPSG:" + std::to_wstring(epsg));
}

} // namespace kvon
