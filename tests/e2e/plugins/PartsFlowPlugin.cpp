// A plug-in for the parametric parts end-to-end test, built only with the
// tests. In the real program, with the sample model open and drawn, it looks
// down on the model with the navigation cube and the wheel and checks that every drainage structure, culvert and
// bridge part is drawn as its family's solid (more triangles than a marker)
// and that the screenshot shows the deck where only ground and the line's
// narrow ribbon would be without it, and the component road across the
// sample wider than a lane of road in the same screenshot. Then it changes the west girder's length to 25 m in one undo
// step "Edit feature": the girder is drawn 25 m long and the worker's log
// holds exactly one new request; Undo draws it 30 m long again with no new
// request (from the cache).
// It writes status.txt in ORIV_E2E_PARTS_OUT ("parts <class> <drawn> <rows>",
// "requests <step> <n>", then "ok <text>" or "failed <text>") and parts.png.
// The worker writes its requests to QUONEX_TEST_LOG. Without the variables
// it does nothing.

#include "E2eEditing.h"
#include "E2eNadrix.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/MeshBVH.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <cmath>
#include <map>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& partsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct PartsState {
    int framesBefore = 0;
    oriv::e2e::LookDownAsUser look{450.0};
    oriv::e2e::SceneSettled settled;
    int64_t girder = -1;
    int requestsBefore = 0;
    QImage shot;
};

PartsState& partsState()
{
    static PartsState state;
    return state;
}

// The part classes of the sample model.
const wchar_t* const kPartsClasses[] = {L"PipeConnector", L"Culvert", L"Abutment", L"Pier",
                                        L"PierFoundation", L"Girder", L"Deck"};
constexpr size_t kPartsMarkerTriangles = 8;
// A road of one lane is drawn this wide; the sample's component road
// carries two lanes, gutters and sidewalks.
constexpr double kPartsLaneWidth = 3.5;

bool partsFail(const QString& message)
{
    partsFlow().finish(false, message);
    return false;
}

struct PartsDrawn {
    size_t triangles = 0;
    kvon::BBox3d box;
};

// What the render list draws of each feature of the class.
std::map<int64_t, PartsDrawn> partsDrawnOf(kvon::ClassID cls)
{
    std::map<int64_t, PartsDrawn> drawn;
    for (const auto& entry : oriv::e2e::activeGC()->renderList()->snapshot())
        for (const auto& tree : entry->meshes) {
            const kvon::SceneMesh& mesh = tree->mesh();
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                const kvon::ObjectInfo& o = mesh.triangleObject(t);
                if (o.classID() != cls)
                    continue;
                PartsDrawn& d = drawn[o.featureID()];
                ++d.triangles;
                for (int k = 0; k < 3; ++k)
                    d.box.extend(mesh.position(mesh.indices[3 * t + k]));
            }
        }
    return drawn;
}

std::vector<int64_t> partsRows(kvon::ClassID cls)
{
    kvon::DatabaseTable table(oriv::e2e::activeView()->Db(), cls);
    return table.isValid() ? table.queryIDs() : std::vector<int64_t>();
}

// Every row of every part class drawn as more than a marker.
bool partsAllDrawn()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    QStringList lines;
    bool all = true;
    for (const wchar_t* name : kPartsClasses) {
        const kvon::ClassID cls = db->GetClassID(name);
        const std::vector<int64_t> rows = partsRows(cls);
        const auto drawn = partsDrawnOf(cls);
        size_t solids = 0;
        for (int64_t id : rows) {
            const auto it = drawn.find(id);
            solids += it != drawn.end() && it->second.triangles > kPartsMarkerTriangles;
        }
        all = all && cls >= 0 && !rows.empty() && solids == rows.size();
        lines << QStringLiteral("parts %1 %2 %3").arg(QString::fromStdWString(name)).arg(solids).arg(rows.size());
    }
    if (!all)
        return false;
    for (const QString& line : lines)
        partsFlow().note(line);
    return true;
}

// The sample's component road is a design road: a row of the road class
// drawn in an assembly.
kvon::ClassID partsComponentRoads()
{
    return oriv::e2e::activeView()->Db()->GetClassID(L"Road");
}

QImage partsFrame()
{
    return oriv::e2e::screenFrame(*oriv::e2e::activeView());
}

QPoint partsPixelOf(const Vec3d& world)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d screen = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// A point of the deck 4 m off its line, where the line's ribbon of 1 m
// would not reach, against open ground beside the bridge.
bool partsShotShowsDeck()
{
    const QImage frame = partsFrame();
    if (frame.isNull())
        return false;
    partsState().shot = frame;
    frame.save(QDir(partsFlow().out).filePath(QStringLiteral("parts.png")));
    const auto drawn = partsDrawnOf(oriv::e2e::activeView()->Db()->GetClassID(L"Deck"));
    if (drawn.empty())
        return partsFail(QStringLiteral("no deck drawn"));
    const kvon::BBox3d& box = drawn.begin()->second.box;
    const double middle = (box.min.y + box.max.y) / 2;
    const Vec3d deck(box.min.x + 0.25 * (box.max.x - box.min.x), middle + 4.0, box.max.z);
    const Vec3d ground(deck.x, box.max.y + 15.0, 0.0);
    const QPoint a = partsPixelOf(deck), b = partsPixelOf(ground);
    if (!frame.rect().contains(a) || !frame.rect().contains(b))
        return partsFail(QStringLiteral("the deck is outside the view"));
    const QColor pa = frame.pixelColor(a), pb = frame.pixelColor(b);
    const int difference = std::abs(pa.red() - pb.red()) + std::abs(pa.green() - pb.green())
                           + std::abs(pa.blue() - pb.blue());
    partsFlow().note(QStringLiteral("deck pixel %1 ground pixel %2 difference %3")
                         .arg(pa.name(), pb.name())
                         .arg(difference));
    return difference >= 30 || partsFail(QStringLiteral("the screenshot shows ground where the deck stands"));
}

// Across the middle of the component road's first stretch in the
// screenshot: the run of pixels unlike the ground 20 m off its line,
// measured in metres, is wider than three lanes.
bool partsShotShowsComponentRoad()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    kvon::DatabaseTable table(db, partsComponentRoads());
    std::vector<int64_t> ids;
    for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>())
        if (table.queryID(id) && table.get(kvon::CityFeature::_ManualStyle()).AsString().rfind(L"Component/", 0) == 0)
            ids.push_back(id);
    if (ids.empty())
        return partsFail(QStringLiteral("the sample model has no component road"));
    kvon::GeometryBuffer line;
    if (!table.queryID(ids.front()) || !table.getGeometryBuffer(line) || line.point_count() < 2)
        return partsFail(QStringLiteral("the component road has no line"));
    table.endQuery();
    const Vec3d a = line.GetPoint(0), b = line.GetPoint(1);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length < 1.0)
        return partsFail(QStringLiteral("the component road's first stretch is too short"));
    const Vec3d middle((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    const Vec3d across(-(b.y - a.y) / length, (b.x - a.x) / length, 0.0);

    const QImage& frame = partsState().shot;
    const QPoint ground = partsPixelOf(middle + across * 20.0);
    if (!frame.rect().contains(partsPixelOf(middle)) || !frame.rect().contains(ground))
        return partsFail(QStringLiteral("the component road is outside the view"));
    const QColor g = frame.pixelColor(ground);
    const auto road = [&](double offset) {
        const QPoint p = partsPixelOf(middle + across * offset);
        if (!frame.rect().contains(p))
            return false;
        const QColor c = frame.pixelColor(p);
        return std::abs(c.red() - g.red()) + std::abs(c.green() - g.green()) + std::abs(c.blue() - g.blue()) > 24;
    };
    // Steps of 5 cm, finer than a pixel at this height.
    constexpr double step = 0.05;
    if (!road(0.0))
        return partsFail(QStringLiteral("the screenshot shows ground on the component road's line"));
    double left = 0.0, right = 0.0;
    while (left < 20.0 && road(-left - step))
        left += step;
    while (right < 20.0 && road(right + step))
        right += step;
    const double width = left + right;
    partsFlow().note(QStringLiteral("component road drawn %1 m wide, a lane %2 m")
                         .arg(width, 0, 'f', 1)
                         .arg(kPartsLaneWidth, 0, 'f', 1));
    return width > 3.0 * kPartsLaneWidth
           || partsFail(QStringLiteral("the component road is drawn %1 m wide, not wider than three lanes")
                            .arg(width, 0, 'f', 1));
}

QStringList partsRequests()
{
    QFile file(QString::fromLocal8Bit(qgetenv("QUONEX_TEST_LOG")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool partsFindGirder()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID cls = db->GetClassID(L"Girder");
    kvon::DatabaseTable table(db, cls);
    if (!table.isValid() || !table.querySequential())
        return partsFail(QStringLiteral("no girders"));
    while (table.readNext())
        if (table.get(L"Name").AsString() == L"Girder west")
            partsState().girder = table.getID();
    table.endQuery();
    return partsState().girder >= 0 || partsFail(QStringLiteral("no west girder"));
}

double partsGirderLength()
{
    const auto drawn = partsDrawnOf(oriv::e2e::activeView()->Db()->GetClassID(L"Girder"));
    const auto it = drawn.find(partsState().girder);
    return it == drawn.end() || it->second.triangles <= kPartsMarkerTriangles ? 0.0
                                                                             : it->second.box.max.x - it->second.box.min.x;
}

// The length column set in one step and its tiles made again, as a
// property edit does.
bool partsEditGirder()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Database* db = view->Db();
    const kvon::ClassID cls = db->GetClassID(L"Girder");
    partsState().requestsBefore = partsRequests().size();
    kvon::DatabaseTable table(db, cls);
    if (!table.queryID(partsState().girder))
        return partsFail(QStringLiteral("the girder cannot be read"));
    table.set(L"Length", fdo::Value(25.0));
    if (!table.update())
        return partsFail(QStringLiteral("the girder's length was not written"));
    table.endQuery();
    view->Document()->UndoCheckpoint(QStringLiteral("Edit feature"), kvon::UndoType_Default);
    view->Document()->SignalFeaturesChanged(cls);
    view->Document()->Model()->Generate({kvon::ClassFeatureID(cls, partsState().girder)}, false);
    return true;
}

bool partsGirderDrawnAs(double length)
{
    return std::fabs(partsGirderLength() - length) < 0.01;
}

bool partsNewRequests(const char* step, int expected)
{
    const int n = partsRequests().size() - partsState().requestsBefore;
    partsFlow().note(QStringLiteral("requests %1 %2").arg(QLatin1String(step)).arg(n));
    if (n != expected)
        return partsFail(QStringLiteral("%1: %2 new requests in the worker's log, not %3 (%4)")
                             .arg(QLatin1String(step))
                             .arg(n)
                             .arg(expected)
                             .arg(partsRequests().join(QLatin1String("; "))));
    return true;
}

std::vector<Step> partsSteps()
{
    oriv::e2e::Flow& flow = partsFlow();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [] { return partsState().settled(); }});
    steps.push_back({QStringLiteral("look down on the parts with the cube and the wheel"),
                     [] { return oriv::e2e::lookDownAsUser(partsState().look, partsFlow(), partsState().framesBefore); }});
    steps.push_back({QStringLiteral("drawn from above"), [] {
                         return oriv::e2e::activeView()->renderedFrames() > partsState().framesBefore
                             && partsState().settled();
                     }});
    steps.push_back({QStringLiteral("every part drawn as its solid"), &partsAllDrawn});
    steps.push_back({QStringLiteral("the screenshot shows the deck"), &partsShotShowsDeck});
    steps.push_back({QStringLiteral("the screenshot shows the component road"), &partsShotShowsComponentRoad});
    steps.push_back({QStringLiteral("the west girder"), &partsFindGirder});
    steps.push_back({QStringLiteral("the girder 30 m long"), [] { return partsGirderDrawnAs(30.0); }});
    steps.push_back({QStringLiteral("the girder's length set to 25 m"), &partsEditGirder});
    steps.push_back({QStringLiteral("Undo: Edit feature"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit feature"); }});
    steps.push_back({QStringLiteral("the girder drawn 25 m long"), [] { return partsGirderDrawnAs(25.0); }});
    steps.push_back({QStringLiteral("one request for the new length"), [] { return partsNewRequests("edit", 1); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the girder drawn 30 m long again"), [] { return partsGirderDrawnAs(30.0); }});
    steps.push_back({QStringLiteral("no request for the old length"), [] { return partsNewRequests("undo", 1); }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("parts flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = partsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PARTS_MODEL", "ORIV_E2E_PARTS_OUT"))
        return 0;
    flow.logName = QStringLiteral("parts flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = partsSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("girder drawn %1 m, %2 requests").arg(partsGirderLength()).arg(partsRequests().size());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
