/*
 * Colours the point clouds of a view by a shading theme and builds the classification themes that
 * can be shown there. updateVisualization picks the theme, ShadingTable turns it into a colour
 * table, and PointColors wraps that table in a function from a point to its colour, which is
 * handed to the view's tile mesh generator. What was last applied is remembered, so a repeated
 * call with nothing changed ends early. Point size and density are held once for all models behind
 * a mutex, and their setters finish by calling updateVisualization. The classification methods
 * prepare one colour per class code and store it in a new theme or in the enabled one.
 */
#include "PointCloudShadingModel.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Oriv_CoreAPI/PointCloudShading.h>
#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace kvon {

namespace {
// Guards s_pointCloudParams, which all models share. It is not recursive, so no code holding it
// may call GetParameters.
std::mutex s_pointCloudParamsMutex;
PointCloudShadingModel::Parameters s_pointCloudParams;
} // namespace

PointCloudShadingModel::PointCloudShadingModel(QObject* parent) : TerrainShadingModel(parent) {}

PointCloudShadingModel::~PointCloudShadingModel() = default;

ThemingType PointCloudShadingModel::themingType() const
{
    return ThemingType_PointCloud;
}

std::wstring PointCloudShadingModel::getThemingFile() const
{
    return L"PointCloudShading.json";
}

std::wstring PointCloudShadingModel::getThemingSubDirName() const
{
    return L"PointCloud";
}

// Codes 0 to 14 have colours of their own and the rest repeat the cycle of eight by code % 8: code
// 15 takes cycle[7], code 16 cycle[0]. The table is built on the first call and has 256 entries.
std::vector<Color> PointCloudShadingModel::GetUserDefinedClassificationColors()
{
    static const std::vector<Color> colors = [] {
        const Color first[15] = {{233, 167, 228}, {153, 153, 153}, {139, 101, 0}, {153, 255, 102}, {0, 255, 0},
                                 {51, 153, 51},   {255, 0, 0},     {255, 122, 0}, {178, 76, 76},   {0, 0, 255},
                                 {64, 224, 208},  {238, 130, 255}, {255, 255, 0}, {200, 20, 100},  {20, 160, 160}};
        const Color cycle[8] = {{60, 60, 60}, {152, 145, 148}, {240, 0, 235}, {150, 20, 160},
                                {0, 30, 255}, {5, 170, 30},    {245, 245, 0}, {255, 110, 5}};
        std::vector<Color> out;
        for (int code = 0; code < 256; ++code)
            out.push_back(code < 15 ? first[code] : cycle[code % 8]);
        return out;
    }();
    return colors;
}

// Brings the view's generator in line with the theme to show. A null theme, one that is no terrain
// shading, or one that is disabled or invalid falls back to shownTheme().
void PointCloudShadingModel::updateVisualization(const api::ATheme* theme) const
{
    KvonView* v = view();
    BrivoGraphicsContext* gc = v ? v->graphicsContext() : nullptr;
    const auto source = gc ? std::dynamic_pointer_cast<TileMeshGenerator>(gc->tileMeshSource()) : nullptr;
    // Without a view, gc and source are null too, so the first test also keeps v from being
    // dereferenced.
    if (!source || !v->Model() || !v->Db())
        return;
    const auto* given = dynamic_cast<const api::TerrainShading*>(theme);
    // Held to the end of the method because shown may be a raw pointer into it.
    const std::shared_ptr<api::TerrainShading> shownPtr = shownTheme();
    const api::TerrainShading* shown = given && given->enabled() && given->isValid() ? given : shownPtr.get();
    std::vector<Color> table;
    api::ThemingConfig config;
    // With no theme shown, this value and the empty table make PointColors return an empty
    // provider, which replaces the colours of a theme shown earlier.
    uint32_t analysis = api::PointCloudShading::Point_Elevation;
    if (shown) {
        shown->getConfig(config);
        analysis = shown->getAnalysisType();
        table = ShadingTable(*shown);
    }
    // A generator met for the first time takes the colours from its first
    // tiles on; the one shown before makes its point clouds again.
    const bool sameSource = m_coloured.lock() == source;
    // The density preference runs from 0 (every point) down to -10.
    const Parameters parameters = GetParameters();
    // Stored parameters may be out of range and are limited here: a lodReduction of -3 becomes 3,
    // a positive one 0, and a point size of 0 becomes 1.
    const TileMeshGenerator::PointDisplay display{std::clamp(parameters.pointSize, 1, 10),
                                                  std::clamp(-parameters.lodReduction, 0, 10)};
    // Table, analysis and range must all match: the same table over another range gives points
    // other colours. The point display is compared with what the generator itself holds.
    if (sameSource && table == m_colouredTable && analysis == m_colouredAnalysis
        && config.minValue == m_colouredRange[0] && config.maxValue == m_colouredRange[1]
        && display == source->pointDisplay())
        return;
    source->setPointDisplay(display);
    m_coloured = source;
    m_colouredTable = table;
    m_colouredAnalysis = analysis;
    m_colouredRange[0] = config.minValue;
    m_colouredRange[1] = config.maxValue;
    source->setPointColorProvider(PointColors(analysis, table, config.minValue, config.maxValue));
    if (!sameSource)
        return;
    // Collects the extent of each point-cloud class so that only those areas are generated again;
    // classes with an empty extent are left out, and with none left nothing is generated.
    std::map<short, std::vector<BBox2d>> areas;
    for (ClassID cls : v->Db()->GetClassIDs(ClassType_PlatformPointCloud)) {
        const BBox2d box = DatabaseTable(v->Db(), cls).queryExtent();
        if (!box.isEmpty())
            areas[cls].push_back(box);
    }
    if (!areas.empty())
        v->Model()->Generate(&areas, false, false, false, false);
}

namespace {

// Scales the alpha by the transparency: 255 at 25 percent gives 255 * 75 / 100 = 191. The limit of
// 100 keeps the unsigned subtraction from wrapping.
Color pointShadingFaded(Color c, uint16_t transparency)
{
    c.a = uint8_t(c.a * (100u - std::min<unsigned>(transparency, 100u)) / 100u);
    return c;
}

} // namespace

// The meaning of the table depends on the analysis: a ramp of 256 entries, one entry per class
// code, a single colour, or empty. PointColors reads it by the same analysis type, so the two
// switches must change together.
std::vector<Color> PointCloudShadingModel::ShadingTable(const api::TerrainShading& theme)
{
    using PCS = api::PointCloudShading;
    switch (theme.getAnalysisType()) {
    case PCS::Point_Elevation:
    case PCS::Point_Intensity:
    case PCS::Point_ElevationIntensity:
        return theme.colorTable(256);
    case PCS::Point_Classification: {
        // One entry per code, straight from its bucket: sampling the range
        // would land each code on its neighbour's bucket.
        std::vector<Color> table;
        for (uint32_t i = 0; i < theme.getNumValidBuckets(); ++i)
            table.push_back(pointShadingFaded(theme.getColorAtIndex(i), theme.transparencyInPercent()));
        return table;
    }
    case PCS::Point_SingleColor:
        if (theme.getNumValidBuckets() == 0)
            return {};
        return {pointShadingFaded(theme.getColorAtIndex(0), theme.transparencyInPercent())};
    default:
        // True colour, normal, aspect and slope: no table (normal shading
        // lights the points' own colours).
        return {};
    }
}

// The returned functions capture the table and range by value, so they do not depend on the theme
// or the model staying alive.
PointCloudMesher::ColorProvider PointCloudShadingModel::PointColors(uint32_t analysis, std::vector<Color> table,
                                                                    double lo, double hi)
{
    using PCS = api::PointCloudShading;
    // Normal shading: the points' own colours lit on their normals; points
    // without one keep their colours.
    if (analysis == PCS::Point_Normal)
        return [fallback = TileMeshGenerator::ClassColor(ClassType_PlatformPointCloud)](
                   const PointCloudMesher::Point& p, bool hasColour) {
            return PointCloudMesher::LitColor(PointCloudMesher::DefaultColor(p, hasColour, fallback), p);
        };
    if (table.empty())
        return nullptr;
    // Maps 0..1 to an entry: with 256 entries 0.5 gives entry 128, while 1.0 gives 256 and is cut
    // to 255. A NaN passes through clamp, and std::max with 0.0 as its first argument turns it
    // into entry 0.
    const auto sample = [table](double t) {
        const double at = std::floor(std::clamp(t, 0.0, 1.0) * double(table.size()));
        return table[std::min(table.size() - 1, size_t(std::max(0.0, at)))];
    };
    // The range of an intensity theme is a fraction of the full LAS intensity.
    constexpr double fullIntensity = 65535.0;
    switch (analysis) {
    case PCS::Point_SingleColor:
        return [c = table.front()](const PointCloudMesher::Point&, bool) { return c; };
    case PCS::Point_Classification:
        // The entry is the code's distance from the first code. With first = 2 and four entries,
        // code 4 takes entry 2; code 9 is clamped to entry 3 and code 0 to entry 0, so codes
        // outside the range share the end colours.
        return [table, first = int(std::lround(lo))](const PointCloudMesher::Point& p, bool) {
            const int at = std::clamp(int(p.classification) - first, 0, int(table.size()) - 1);
            return table[size_t(at)];
        };
    case PCS::Point_Intensity:
        return [sample, lo, hi](const PointCloudMesher::Point& p, bool) {
            const double value = double(p.intensity) / fullIntensity;
            // An empty or reversed range would divide by zero or flip the ramp, so it gives the
            // first entry instead.
            return sample(hi > lo ? (value - lo) / (hi - lo) : 0.0);
        };
    // The height picks the colour and the intensity darkens it: a red of 200 at about half
    // intensity becomes 100. Alpha stays as it is, so transparency is kept.
    case PCS::Point_ElevationIntensity:
        return [sample, lo, hi](const PointCloudMesher::Point& p, bool) {
            Color c = sample(hi > lo ? (p.z - lo) / (hi - lo) : 0.0);
            const double shade = double(p.intensity) / fullIntensity;
            c.r = uint8_t(std::lround(c.r * shade));
            c.g = uint8_t(std::lround(c.g * shade));
            c.b = uint8_t(std::lround(c.b * shade));
            return c;
        };
    default:
        return [sample, lo, hi](const PointCloudMesher::Point& p, bool) {
            return sample(hi > lo ? (p.z - lo) / (hi - lo) : 0.0);
        };
    }
}

Color PointCloudShadingModel::ClassificationRestColor()
{
    return Color(0, 0, 127, 255);
}

// Gives one colour per code from first to last. For 2 to 5 with hideBetween that is the colour of
// 2, two fully transparent entries for 3 and 4, and the rest colour. Because PointColors clamps to
// the last entry, codes above 5 get the rest colour too.
std::vector<Color> PointCloudShadingModel::ClassificationColors(double first, double last, bool hideBetween)
{
    const std::vector<Color> table = GetUserDefinedClassificationColors();
    const auto colourOf = [&table](double code) {
        // Codes beyond the table use its nearest end entry.
        return table[size_t(std::clamp(int(code), 0, int(table.size()) - 1))];
    };
    std::vector<Color> colors{colourOf(first)};
    for (double code = first + 1; code < last; code += 1.0) {
        Color c = colourOf(code);
        if (hideBetween)
            c.a = 0;
        colors.push_back(c);
    }
    colors.push_back(hideBetween ? ClassificationRestColor() : colourOf(last));
    return colors;
}

// Creates an enabled theme from the given colours and adds it to the model. The index is invalid
// when there is no database or the factory returns no theme.
QModelIndex PointCloudShadingModel::addClassification(double first, double last, std::vector<Color> colors)
{
    KvonView* v = view();
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* active = app ? app->ActiveDocument() : nullptr;
    // The model's own database; the active document's without a view.
    Database* db = v && v->Db() ? v->Db() : active && active->Model() ? active->Model()->Db() : nullptr;
    if (!db)
        return QModelIndex();
    api::ThemingConfig config;
    std::wstring name = QApplication::tr("Classification").toStdWString();
    ensureUniqueName(name);
    config.name = name;
    // One bucket per code, both ends included: 2 to 5 makes 4.
    config.numBuckets = uint32_t(last - first + 1);
    config.themingType = ThemingType_PointCloud;
    config.analysisType = api::PointCloudShading::Point_Classification;
    config.minValue = first;
    config.maxValue = last;
    config.paletteName = QApplication::tr("User Defined").toStdWString();
    config.colors = std::move(colors);
    config.enabled = true;
    const Theme theme = api::ThemingFactory::Instance().Create(db, config);
    return theme ? addTheme(theme, true, true) : QModelIndex();
}

QModelIndex PointCloudShadingModel::addClassificationTheming(double first, double last, bool hideBetween)
{
    // Written as a negated condition so that NaN, for which each comparison is false, is refused
    // along with negative and reversed ranges.
    if (!(first >= 0.0 && first <= last))
        return QModelIndex();
    return addClassification(first, last, ClassificationColors(first, last, hideBetween));
}

QModelIndex PointCloudShadingModel::addSingleClassificationTheming(double code)
{
    if (!(code >= 0.0))
        return QModelIndex();
    return addClassification(code, code, {ClassificationRestColor()});
}

// Changes the enabled theme in place; without one nothing happens. Settings not assigned here,
// such as name and analysis type, carry over from its present configuration.
void PointCloudShadingModel::updateClassification(double first, double last, std::vector<Color> colors)
{
    Theme enabled;
    getThemes([&enabled](const Theme& theme) {
        if (theme->enabled())
            enabled = theme;
        // True as long as no theme has been found, false once one is held.
        return !enabled;
    });
    if (!enabled)
        return;
    api::ThemingConfig config;
    enabled->getConfig(config);
    config.numBuckets = uint32_t(last - first + 1);
    config.minValue = first;
    config.maxValue = last;
    config.colors = std::move(colors);
    // The edited copy has no effect on the theme until configure takes it, so refresh and
    // updateTheme have to come after.
    enabled->configure(config);
    enabled->refresh();
    updateTheme(indexFromTheme(enabled), true, true, false);
}

void PointCloudShadingModel::updateClassificationTheming(double code)
{
    updateClassification(code, code, {ClassificationRestColor()});
}

void PointCloudShadingModel::updateClassificationTheming(double first, double last, bool hideBetween)
{
    updateClassification(first, last, ClassificationColors(first, last, hideBetween));
}

// The value is stored as given and limited when updateVisualization uses it. Other models pick it
// up the next time they update their own view.
void PointCloudShadingModel::setLODReduction(int reduction)
{
    {
        // The inner block releases the lock before updateVisualization, which locks the same mutex
        // through GetParameters and would otherwise deadlock.
        std::lock_guard<std::mutex> lock(s_pointCloudParamsMutex);
        s_pointCloudParams.lodReduction = reduction;
    }
    updateVisualization(nullptr);
}

void PointCloudShadingModel::setPointSize(int size)
{
    {
        std::lock_guard<std::mutex> lock(s_pointCloudParamsMutex);
        s_pointCloudParams.pointSize = size;
    }
    updateVisualization(nullptr);
}

// Returns a copy made under the lock, so point size and density come from the same moment.
PointCloudShadingModel::Parameters PointCloudShadingModel::GetParameters()
{
    std::lock_guard<std::mutex> lock(s_pointCloudParamsMutex);
    return s_pointCloudParams;
}

} // namespace kvon
