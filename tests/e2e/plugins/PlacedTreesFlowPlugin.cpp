// A plug-in for the placed-trees end-to-end test, built only with the tests.
// Inside the real program it opens the sample model named by
// ORIV_E2E_TREES_MODEL (1,000 trees of the shipped tree style) with the Open
// action, looks at the grove from its south side, and checks the frame on
// screen: the trees stand there as the style's model (its leaves' green and
// its bark's brown, above the ground), not as markers, hundreds of them told
// apart in the id image; then clicks one tree the id image shows and checks
// that the document's selection holds that tree alone and the view's pick
// names it. Writes status.txt and the frames into ORIV_E2E_TREES_OUT.

#include "E2eFlow.h"
#include "E2eOpening.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <map>
#include <set>

namespace {

struct TreesState {
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    qint64 clickedAt = 0;
    kvon::ObjectInfo tree;
    QPoint treePixel;
    bool clickedAgain = false;
};

TreesState& treesState()
{
    static TreesState state;
    return state;
}

oriv::e2e::Flow& treesFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::ClassID treesClass()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? view->Db()->GetClassID(L"Tree") : kvon::ClassID(-1);
}

// The shipped tree's leaves are green over red and blue, its bark brown:
// red over green over blue, darker than the ground.
bool treesLeaf(QRgb p)
{
    return qGreen(p) > qRed(p) + 25 && qGreen(p) > qBlue(p) + 25;
}

bool treesBark(QRgb p)
{
    return qRed(p) > qGreen(p) + 12 && qGreen(p) > qBlue(p) + 8 && qRed(p) < 170;
}

// From the grove's south edge, 35 m up, down over it at about 40 degrees.
bool treesLook()
{
    TreesState& s = treesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::BBox3d terrain = view->getCityTerrainExtents();
    if (!terrain.isValid())
        return treesFlow().finish(false, QStringLiteral("the model has no terrain extent")), false;
    const kvon::Vec3d centre = terrain.center();
    const kvon::Vec3d target(centre.x, centre.y, terrain.min.z);
    s.framesBefore = view->renderedFrames();
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(target + kvon::Vec3d(0.0, -150.0, 120.0), target, kvon::Vec3d(0.0, 0.0, 1.0)));
    view->postUpdate();
    return true;
}

bool treesDrawn()
{
    TreesState& s = treesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    if (!s.settled() || view->renderedFrames() <= s.framesBefore)
        return false;
    const QImage frame = oriv::e2e::screenFrame(*view);
    frame.save(QDir(treesFlow().out).filePath(QStringLiteral("trees.png")));
    int leaves = 0, bark = 0, samples = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2, ++samples) {
            leaves += treesLeaf(frame.pixel(x, y)) ? 1 : 0;
            bark += treesBark(frame.pixel(x, y)) ? 1 : 0;
        }
    // The trees one by one in the id image of the whole view.
    std::vector<kvon::ObjectInfo> ids;
    if (!gc->getIDsInRegion(kvon::Vec<2, int>(0, 0), kvon::Vec<2, int>(view->width() - 1, view->height() - 1), 1u, ids))
        return treesFlow().finish(false, QStringLiteral("no id image of the view")), true;
    std::set<int64_t> trees;
    for (const kvon::ObjectInfo& o : ids)
        if (o.classID() == treesClass())
            trees.insert(o.featureID());
    treesFlow().note(QStringLiteral("trees frame: leaves %1, bark %2 of %3 samples; %4 trees in the id image")
                         .arg(leaves)
                         .arg(bark)
                         .arg(samples)
                         .arg(trees.size()));
    treesFlow().note(QStringLiteral("count trees drawn %1").arg(trees.size()));
    // A grove seen whole: a good part of the frame is leaves, some bark
    // shows under them, and hundreds of trees are told apart.
    if (leaves * 10 < samples)
        return treesFlow().finish(false, QStringLiteral("the trees are not drawn as their model")), true;
    if (bark * 1000 < samples)
        return treesFlow().finish(false, QStringLiteral("no trunk shows under the crowns")), true;
    if (trees.size() < 300)
        return treesFlow().finish(false, QStringLiteral("too few trees drawn apart")), true;
    // A tree near the middle of the view, by the id image.
    const int id = int(*std::next(trees.begin(), long(trees.size() / 2)));
    const QRect middle(view->width() / 4, view->height() / 4, view->width() / 2, view->height() / 2);
    for (int64_t candidate : trees) {
        const auto pixel = oriv::e2e::featureDrawnPixel(middle, kvon::ClassFeatureID(treesClass(), candidate));
        if (!pixel)
            continue;
        s.tree = kvon::ObjectInfo(treesClass(), candidate);
        s.treePixel = *pixel;
        if (candidate >= id)
            break;
    }
    if (!s.tree.valid())
        return treesFlow().finish(false, QStringLiteral("no tree drawn in the middle of the view")), true;
    treesFlow().note(QStringLiteral("clicking tree %1 at (%2, %3)")
                         .arg(s.tree.featureID())
                         .arg(s.treePixel.x())
                         .arg(s.treePixel.y()));
    return true;
}

void treesClick()
{
    TreesState& s = treesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    s.framesBefore = view->renderedFrames();
    s.clickedAt = treesFlow().elapsed();
    QTest::mouseMove(view, s.treePixel);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, s.treePixel);
}

bool treesStartClick()
{
    // A click into a window that is not active only activates it.
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (window && QApplication::activeWindow() != window) {
        window->activateWindow();
        return false;
    }
    treesClick();
    return true;
}

bool treesPicked()
{
    TreesState& s = treesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::SelectionSet* selection = view->Document()->GetSelectionSet();
    if (!selection->queryContainsOnly(s.tree.classID(), s.tree.featureID())) {
        if (!s.clickedAgain && treesFlow().elapsed() - s.clickedAt > 1500) {
            // The first click may only focus the view, as under the user's hand.
            s.clickedAgain = true;
            treesFlow().note(QStringLiteral("the first click only focused the view"));
            treesClick();
        } else if (treesFlow().elapsed() - s.clickedAt > 8000) {
            treesFlow().finish(false, QStringLiteral("the click did not select the tree"));
        }
        return false;
    }
    kvon::ObjectInfo picked;
    kvon::Vec3d world;
    if (!oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(s.treePixel.x(), s.treePixel.y()), 2, &world, &picked)
        || picked.getParentFeature() != s.tree.getParentFeature())
        return treesFlow().finish(false, QStringLiteral("the view's pick does not name the clicked tree")), true;
    treesFlow().note(QStringLiteral("tree %1 selected; picked %2 m up")
                         .arg(s.tree.featureID())
                         .arg(world.z - view->getCityTerrainExtents().min.z, 0, 'f', 1));
    oriv::e2e::screenFrame(*view).save(QDir(treesFlow().out).filePath(QStringLiteral("selected.png")));
    return true;
}

std::vector<oriv::e2e::Step> treesSteps()
{
    TreesState& s = treesState();
    std::vector<oriv::e2e::Step> steps;
    oriv::e2e::appendOpenAndLook(steps, s.settled, s.framesBefore, {QStringLiteral("look at the grove"), &treesLook});
    steps.push_back({QStringLiteral("the trees drawn"), &treesDrawn});
    steps.push_back({QStringLiteral("click a tree"), &treesStartClick});
    steps.push_back({QStringLiteral("the tree selected"), &treesPicked});
    steps.push_back(treesFlow().doneStep(QStringLiteral("end"), QStringLiteral("placed trees drawn and picked")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = treesFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_TREES_MODEL", "ORIV_E2E_TREES_OUT"))
        return 0;
    flow.logName = QStringLiteral("placed trees");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::mainWindow() && oriv::e2e::windowShown(); };
    flow.steps = treesSteps();
    // The Open action's file dialog answers with the script's model.
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(100);
    return 0;
}
