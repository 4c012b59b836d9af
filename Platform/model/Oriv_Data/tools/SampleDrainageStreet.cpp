/*
 * Lays a sample street with curbs over the generated ground and sets four drainage inlets in its
 * gutters. FitSampleDrainageStreet picks the place and start elevation from the ground formula
 * alone; AddSampleDrainageStreet then writes to the model. It calls DrawSampleStreet, which reads
 * the assembly from the styles folder, takes the curb lines from its cross section, draws the
 * alignment and profile, and commits. The returned drawing keeps the geometry, profile and curb
 * offsets, and its sidePoint turns a share of the length into a gutter point for an inlet.
 * SampleDrainageStreetProfile is used by both the fit and the drawing, so the fitted shape is the
 * one drawn.
 */
#include "SampleDrainageStreet.h"

#include "SampleModelParts.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/Definition.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

namespace kvon {

namespace {

const wchar_t* const kStreetAssembly = L"Component/Two Lane Urban";
constexpr double kStreetGrade = 0.02;
constexpr double kStreetCurve = 40.0;
constexpr double kFittedLength = 300.0;
// Half the street's section, curbs and sidewalks.
constexpr double kFittedHalfWidth = 6.0;

// The id doubles as a relative path: "Component/Two Lane Urban" is read from that subfolder of the
// styles, with the extension added. ok must not be null; it turns false when the file can't be
// opened, isn't JSON, or has no EmbeddedData object.
Dom streetReadStyle(const QString& styles, const std::wstring& id, bool* ok)
{
    QFile file(QDir(styles).filePath(QString::fromStdWString(id) + QStringLiteral(".PraxItem")));
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return Dom();
    const Dom item = Dom::FromJson(file.readAll().toStdString(), ok);
    *ok = *ok && item.isObject() && item.has("EmbeddedData") && item["EmbeddedData"].isObject();
    return *ok ? item["EmbeddedData"] : Dom();
}

// The component definitions of the styles folder, read as the styles
// library would give them to the cross-section engine.
class StreetDefinitions : public ComponentModel::IDefinitionTemplateLoader {
public:
    explicit StreetDefinitions(QString styles) : m_styles(std::move(styles)) {}
    // Parses a definition on first use and keeps it. The returned pointer stays good while the
    // loader lives, because inserting into a std::map doesn't move its existing entries. Unlike
    // streetReadStyle, failure is reported by an exception, and nothing is cached for that id.
    const ComponentModel::Definition* loadDefinition(const std::wstring& styleId) override
    {
        auto found = m_definitions.find(styleId);
        if (found == m_definitions.end()) {
            bool ok = false;
            const Dom body = streetReadStyle(m_styles, styleId, &ok);
            ComponentModel::Definition definition;
            if (!ok || !definition.fromDom(body))
                throw std::runtime_error("Load Definition failed.");
            found = m_definitions.emplace(styleId, std::move(definition)).first;
        }
        return &found->second;
    }
    const vrex::api::ComponentModel::Assembly* loadAssembly(const Style*) override { return nullptr; }
    bool loadDecoration(const std::wstring&, const std::string&, ComponentModel::DecorationInfo*) override
    {
        return false;
    }

private:
    QString m_styles;
    std::map<std::wstring, ComponentModel::Definition> m_definitions;
};

// Where water runs along each curb: the lowest point of a curb component
// above its base, as (offset, height below the centreline's profile),
// left then right; and how steeply the gutter rises from it towards the
// road (to its top point nearest the centreline).
bool streetCurbLines(const QString& styles, const Dom& references, std::pair<double, double> lines[2],
                     double gutterSlopes[2], QString* error)
{
    vrex::api::ComponentModel::Assembly assembly;
    Dom body = Dom::Object();
    body[vrex::api::ComponentModel::Assembly::REFERENCES_TAG] = references;
    const vrex::api::ComponentModel::Toolkit toolkit(std::make_shared<StreetDefinitions>(styles));
    vrex::api::ComponentModel::AssemblyCrossSection section;
    if (!assembly.fromDom(body) || !toolkit.computeCrossSection(assembly, 0.0, section) || !section.error.empty()) {
        *error = QStringLiteral("The street's assembly has no cross section: %1").arg(QString::fromStdString(section.error));
        return false;
    }
    bool found[2] = {false, false};
    for (const auto& part : section.parts) {
        if (part.name != "Curb")
            continue;
        // A part that ends at or before the centreline is on the left; one that reaches past it is
        // taken as right.
        const int side = part.max[0] <= 0.0 ? 0 : 1;
        double best = std::numeric_limits<double>::infinity();
        // Points at the part's base are skipped, as they are the underside and hold no water. For
        // outline heights of -0.5, -0.15 and 0 the line is taken at -0.15.
        for (const auto& p : part.outline)
            if (p.second > part.min[1] + 1e-6 && p.second < best) {
                best = p.second;
                lines[side] = p;
            }
        // Stays false for a curb whose outline has no point above its base.
        found[side] = std::isfinite(best);
        // The gutter's edge at the road: of the outline above the base, the
        // point nearest the centreline.
        gutterSlopes[side] = 0.0;
        // The search leaves out points at the water line's own offset, which would make the run
        // below zero. If no other point remains, the slope stays 0.
        double edge = std::numeric_limits<double>::infinity();
        for (const auto& p : part.outline)
            if (p.second > part.min[1] + 1e-6 && std::abs(p.first) < edge
                && std::abs(p.first - lines[side].first) > 1e-6) {
                edge = std::abs(p.first);
                // Rise over run, positive when the gutter climbs towards the road: from -0.15 at
                // offset -5.0 to -0.125 at -4.5 gives 0.025 / 0.5 = 0.05.
                gutterSlopes[side] = (p.second - lines[side].second) / std::abs(p.first - lines[side].first);
            }
    }
    if (!found[0] || !found[1]) {
        *error = QStringLiteral("The street's assembly has no curb on each side");
        return false;
    }
    return true;
}

// An inlet to place: family and size are written to its row as style and part size, share and side
// are given to sidePoint.
struct StreetInlet {
    const wchar_t* family;
    const wchar_t* size;
    double share; // of the street's length
    int side;     // 0 left, 1 right
};

} // namespace

// In each vertex x is the distance from the start, y the elevation and z the vertical curve's
// value, 0 at the two ends. For a length of 300 and a start at 10 the street climbs to 11.8 at 90,
// falls to 9.58 at 201 and ends at 11.56.
std::vector<Vec3d> SampleDrainageStreetProfile(double length, double startElevation)
{
    const double crest = 0.3 * length, sag = 0.67 * length;
    const double top = startElevation + kStreetGrade * crest;
    const double bottom = top - kStreetGrade * (sag - crest);
    return {{0.0, startElevation, 0.0},
            {crest, top, kStreetCurve},
            {sag, bottom, kStreetCurve},
            {length, bottom + kStreetGrade * (length - sag), 0.0}};
}

// Gives the gutter point in model coordinates and the direction of travel there in radians. side
// indexes two-element arrays, so it must be 0 or 1. On false the point is left as it was, though
// heading may already be written.
bool SampleStreetDrawing::sidePoint(double share, int side, Vec3d& point, double& heading) const
{
    const auto& alignment = m_geometry->getConstraintManager()->horizontal();
    const double station = startStation + share * length;
    Vec2d centre;
    double elevation = 0.0;
    if (!alignment.pointAt(station, centre, &heading) || !m_profile->getElevationAtStationEx(station, elevation))
        return false;
    // Offsets are to the right of the direction of travel.
    const double offset = m_sides[side].first;
    // The heading turned a quarter clockwise: heading 0 points along +x and gives (0, -1). Left
    // offsets are negative and so step to the other side.
    const Vec2d right(std::sin(heading), -std::cos(heading));
    // The alignment was drawn relative to the street's first point, so the reference point brings
    // it back to model coordinates. Elevations were not shifted and get no such correction.
    const Vec3d reference = m_geometry->getReferencePoint();
    point = Vec3d(reference.x + centre.x + right.x * offset, reference.y + centre.y + right.y * offset,
                  elevation + m_sides[side].second);
    return true;
}

// Returns the committed street, or null with the reason in error. profilePVIs is called with the
// alignment's length, known once the points are drawn, and must return its PVIs in order along the
// street, with distances counted from the start.
std::unique_ptr<SampleStreetDrawing> DrawSampleStreet(Database& db, const std::wstring& name,
                                                      const std::vector<Vec2d>& points,
                                                      const std::function<std::vector<Vec3d>(double)>& profilePVIs,
                                                      const QString& styles, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<SampleStreetDrawing>();
    };
    if (points.size() < 2)
        return fail(QStringLiteral("The street needs two points"));
    bool readable = false;
    const Dom assembly = streetReadStyle(styles, kStreetAssembly, &readable);
    if (!readable || !assembly["references"].isArray())
        return fail(QStringLiteral("Cannot read the assembly %1").arg(QString::fromWCharArray(kStreetAssembly)));
    const Dom references = assembly["references"];
    auto drawing = std::unique_ptr<SampleStreetDrawing>(new SampleStreetDrawing);
    QString why;
    // The cross section is worked out before drawing starts, so an unusable assembly is refused
    // with nothing written.
    if (!streetCurbLines(styles, references, drawing->m_sides, drawing->m_gutterSlopes, &why))
        return fail(why);
    const ClassID roads = db.GetClassID(L"Road");
    if (roads < 0)
        return fail(QStringLiteral("The model has no Road class"));

    // Drawn as the road tool draws a component road: a click per point.
    auto featurizer = std::make_unique<RoadAlignmentFeaturizer>(&db);
    featurizer->setOverrideStyle(kStreetAssembly);
    featurizer->setAssemblyReferences(references);
    featurizer->setName(name);
    // The controller takes over the featurizer, hence its style, references and name are set
    // beforehand.
    DesignGeometry::DrawToolController controller(std::move(featurizer));
    const Vec2d first = points.front();
    if (!controller.initialize({Vec3d(first.x, first.y, 0.0), Vec3d()}, roads))
        return fail(QStringLiteral("Cannot start drawing the street"));
    // Later points are given relative to the first, which was entered as the reference position.
    for (size_t i = 1; i < points.size(); ++i)
        if (!controller.addPoint(Vec3d(points[i].x - first.x, points[i].y - first.y, 0.0)))
            return fail(QStringLiteral("The street's point %1 is refused").arg(i + 1));
    drawing->m_geometry = controller.designGeometry();
    if (!drawing->m_geometry)
        return fail(QStringLiteral("The street has no design geometry"));
    const std::shared_ptr<ConstraintManager> constraints = drawing->m_geometry->getConstraintManager();
    const auto& alignment = constraints->horizontal();
    drawing->startStation = alignment.startStation();
    drawing->length = alignment.length();
    drawing->m_profile = std::make_unique<ProfileGeomManip>(constraints);
    // As the profile view adds them: the PVIs, then the curves of the inner ones.
    const std::vector<Vec3d> pvis = profilePVIs(drawing->length);
    // PVI distances start at 0 while the profile counts in stations, so the start station is
    // added.
    for (const Vec3d& pvi : pvis)
        if (!drawing->m_profile->addPVI(drawing->startStation + pvi.x, pvi.y, 0.0))
            return fail(QStringLiteral("The street's profile is refused"));
    // The bounds leave out the first and last PVI, where there is no grade on one side to round
    // off; four PVIs get curves at 1 and 2. PVI i in the profile must match pvis[i], which is why
    // the order matters.
    for (unsigned i = 1; i + 1 < pvis.size(); ++i)
        if (!drawing->m_profile->addVerticalCurve(i, pvis[i].z))
            return fail(QStringLiteral("The street's vertical curve %1 is refused").arg(i));
    // The road model files the road's side gradings with every commit, as
    // in the program.
    DesignRoadModel::RegisterRoadModelFactory();
    const bool committed = controller.commitDesignGeometry().isValid();
    // Unregistered before the result is looked at, so a failed commit doesn't leave the factory
    // registered.
    DesignRoadModel::UnregisterRoadModelFactory();
    if (!committed)
        return fail(QStringLiteral("Cannot write the street"));
    // Read after the commit; the inlets store it as their parent.
    drawing->guid = drawing->m_geometry->getGuid();
    return drawing;
}

// Defined here because the headers above make the members' types complete, as destroying them
// requires.
SampleStreetDrawing::~SampleStreetDrawing() = default;

bool AddSampleDrainageStreet(const QString& folder, const QString& name, const SampleDrainageStreet& street,
                             const QString& styles, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, error);
    if (!db)
        return false;
    // Looked up before the street is drawn: without the class the function stops while the model
    // is still unchanged.
    const ClassID connectors = db->GetClassID(L"PipeConnector");
    if (connectors < 0)
        return fail(QStringLiteral("The model has no PipeConnector class"));
    const double startElevation = street.startElevation;
    // DrawSampleStreet fills in error itself, so a null result is passed on as plain false.
    const std::unique_ptr<SampleStreetDrawing> drawn = DrawSampleStreet(
        *db, street.name, street.points, [startElevation](double length) { return SampleDrainageStreetProfile(length, startElevation); }, styles,
        error);
    if (!drawn)
        return false;

    // Two on the grade down from the crest and one on the grade up from the
    // sag, a grate at the sag's low point (its PVI: the grades are equal).
    const StreetInlet inlets[] = {
        {L"GrateInlet", L"GI-600", 0.58, 1},
        {L"CurbOpeningInlet", L"CO-1500", 0.52, 0},
        {L"CombinationInlet", L"CI-900", 0.82, 1},
        {L"GrateInlet", L"GI-900", 0.67, 1},
    };
    const std::wstring prefix = street.inletPrefix.empty() ? street.name : street.inletPrefix;
    // Numbers follow the table, not the position along the street: Inlet 1 stands at 0.58 of the
    // length and Inlet 2 at 0.52.
    int number = 0;
    for (const StreetInlet& inlet : inlets) {
        Vec3d at;
        double heading = 0.0;
        if (!drawn->sidePoint(inlet.share, inlet.side, at, heading))
            return fail(QStringLiteral("No point of the street at %1 of its length").arg(inlet.share));
        GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(at.x, at.y, at.z);
        CityObject row(db.get(), connectors);
        row.setGeometryBuffer(g);
        row.set(CityObject::_Name(), prefix + L" Inlet " + std::to_wstring(++number));
        // The street's own, as a road's network names its road.
        row.set(CityObject::_ParentTable(), ConstrainedDefinition::DbTableName());
        row.set(CityObject::_ParentGuid(), drawn->guid);
        row.set(CityFeature::_ManualStyle(), std::wstring(inlet.family));
        row.set(DrainageConnectorColumns::_PartSizeId(), std::wstring(inlet.size));
        // The column takes degrees, while the alignment gives radians.
        row.set(DrainageConnectorColumns::_ModelRotateZ(), heading * 180.0 / M_PI);
        row.set(DrainageConnectorColumns::_Kind(), 1);
        row.set(DrainageConnectorColumns::_UtilityType(), 1);
        // The rim is the gutter point's own height, equal to the z of the row's geometry.
        row.set(DrainageConnectorColumns::_RimElevation(), at.z);
        row.set(DrainageConnectorColumns::_LongitudinalSlope(), kStreetGrade);
        // The grate lies in the gutter's fall, flush with it.
        row.set(DrainageConnectorColumns::_CrossSlope(), drawn->gutterSlope(inlet.side));
        row.set(DrainageConnectorColumns::_NetworkName(), std::wstring(L"Drainage Network"));
        if (row.insert() < 0)
            return fail(QStringLiteral("Cannot add the street's inlets"));
    }
    return db->FlushUndoStack() || fail(QStringLiteral("Cannot finish the street"));
}

// Tries centres on a grid over the square, eight directions at each, and keeps the line whose
// ground best matches the shape in heights, whatever its absolute level. heights holds elevations
// at equal steps from start to end. margin keeps the centres off the square's edges and must be at
// least half the length for the ends to stay inside. An empty accept lets every line pass.
SampleStreetFit FitSampleStreet(const SampleModelOptions& options, double length, double margin,
                                const std::vector<double>& heights,
                                const std::function<bool(const Vec2d&, const Vec2d&, double)>& accept)
{
    // A 3000 m square is searched in steps of 50 m; at 1500 m and below the step stays at 25 m.
    const double step = std::max(25.0, options.size / 60.0);
    const int samples = static_cast<int>(heights.size());
    double best = std::numeric_limits<double>::infinity();
    SampleStreetFit fit;
    // One sample would make samples - 1 zero in the division below.
    if (samples < 2)
        return fit;
    for (double cx = margin; cx <= options.size - margin; cx += step)
        for (double cy = margin; cy <= options.size - margin; cy += step)
            for (int a = 0; a < 8; ++a) {
                // Opposite directions are both tried, because a profile that isn't symmetric fits
                // differently when reversed.
                const double angle = a * M_PI / 4;
                const Vec2d d(std::cos(angle), std::sin(angle));
                const Vec2d p0(options.originX + cx - d.x * length / 2, options.originY + cy - d.y * length / 2);
                // The best height is the mean difference; the fit its spread.
                double sum = 0.0, squares = 0.0;
                for (int k = 0; k < samples; ++k) {
                    const double s = length * k / (samples - 1);
                    const double e = SampleModelElevation(options, p0.x + d.x * s, p0.y + d.y * s) - heights[k];
                    sum += e;
                    squares += e * e;
                }
                // The spread is the variance of the differences. For 9, 10 and 11 the mean is 10
                // and the spread 302 / 3 - 100, about 0.67; a ground parallel to the shape gives 0
                // at whatever height.
                const double mean = sum / samples, spread = squares / samples - mean * mean;
                // accept is asked only about a line that beats the best so far, and a refused line
                // leaves best alone, so a worse but acceptable one can still win. Equal spreads
                // keep the line found first.
                if (spread < best && (!accept || accept(p0, d, mean))) {
                    best = spread;
                    fit = {true, p0, d, mean};
                }
            }
    // Still the default fit if the margins leave no centre or accept turned down the candidates it
    // was given.
    return fit;
}

// Returns the street's name, end points and start elevation without touching a model. If no place
// is found the points stay empty, and DrawSampleStreet then refuses the street.
SampleDrainageStreet FitSampleDrainageStreet(const SampleModelOptions& options)
{
    // 31 samples over 300 m put one every 10 m, both ends included.
    const int samples = 31;
    // Starting at 0 makes the heights a pure shape, so ground minus height is directly the start
    // elevation that would touch the ground there.
    const std::vector<Vec3d> shape = SampleDrainageStreetProfile(kFittedLength, 0.0);
    DesignGeom::VProfile profile({{shape[0].x, shape[0].y, shape[0].z},
                                  {shape[1].x, shape[1].y, shape[1].z},
                                  {shape[2].x, shape[2].y, shape[2].z},
                                  {shape[3].x, shape[3].y, shape[3].z}});
    std::vector<double> heights(samples);
    for (int k = 0; k < samples; ++k)
        profile.elevationAt(kFittedLength * k / (samples - 1), heights[k]);
    SampleDrainageStreet street;
    street.name = L"Harbour Avenue";
    // Centres keep 170 m from the edges, so a square under 340 m has no candidates.
    const SampleStreetFit fit = FitSampleStreet(options, kFittedLength, kFittedLength / 2 + 20.0, heights, nullptr);
    if (fit.found) {
        street.points = {fit.start, Vec2d(fit.start.x + fit.direction.x * kFittedLength,
                                          fit.start.y + fit.direction.y * kFittedLength)};
        // Its curbs a little above the ground it follows, all along it and
        // across its width: nothing grades the ground over a street in cut,
        // which would hide its gutters and inlets under it.
        const Vec2d p0 = fit.start, d = fit.direction;
        // The fit's mean would leave about half the street below ground, so the largest difference
        // is taken instead. It starts at minus infinity because the differences can be negative.
        double above = -std::numeric_limits<double>::infinity();
        // Finer than the fit's samples: one every metre.
        const int along = 301;
        for (int k = 0; k < along; ++k) {
            const double s = kFittedLength * k / (along - 1);
            double height = 0.0;
            profile.elevationAt(s, height);
            // (-d.y, d.x) is the unit vector across the street, so this checks both edges and the
            // centreline.
            for (double across : {-kFittedHalfWidth, 0.0, kFittedHalfWidth})
                above = std::max(above, SampleModelElevation(options, p0.x + d.x * s - d.y * across,
                                                             p0.y + d.y * s + d.x * across)
                                            - height);
        }
        // If the ground rises at most 12.4 above the shape, the profile starts at 12.7 and clears
        // the tightest checked point by 0.3.
        street.startElevation = above + 0.3;
    }
    return street;
}

} // namespace kvon
