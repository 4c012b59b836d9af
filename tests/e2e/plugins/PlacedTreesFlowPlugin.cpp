// A plug-in for the placed-trees end-to-end test, built only with the tests.
// Inside the real program it opens the sample model named by
// ORIV_E2E_TREES_MODEL (1,000 trees of the shipped tree style) with the Open
// action, looks at the grove from its south side, and checks the frame on
// screen: the trees stand there as the style's model (its leaves' green and
// its model's crowns), not as markers, hundreds of them told
// apart in the id image; then clicks one tree the id image shows and checks
// that the document's selection holds that tree alone, the view's pick names
// it and the next frame shows it in the selection colour. Writes status.txt and the frames into ORIV_E2E_TREES_OUT.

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

#include <cmath>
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
    QImage before; // the frame before the click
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

// The shipped tree's leaves are green over red and blue (the ground is a
// greyer green).
bool treesLeaf(QRgb p)
{
    return qGreen(p) > qRed(p) + 25 && qGreen(p) > qBlue(p) + 25;
}

double treesDistance(QRgb a, QRgb b)
{
    return std::sqrt(double((qRed(a) - qRed(b)) * (qRed(a) - qRed(b)) + (qGreen(a) - qGreen(b)) * (qGreen(a) - qGreen(b))
                            + (qBlue(a) - qBlue(b)) * (qBlue(a) - qBlue(b))));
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
    int leaves = 0, samples = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2, ++samples)
            leaves += treesLeaf(frame.pixel(x, y)) ? 1 : 0;
    // The trees one by one in the id image of the whole view.
    std::vector<kvon::ObjectInfo> ids;
    if (!gc->getIDsInRegion(kvon::Vec<2, int>(0, 0), kvon::Vec<2, int>(view->width() - 1, view->height() - 1), 1u, ids))
        return treesFlow().finish(false, QStringLiteral("no id image of the view")), true;
    std::set<int64_t> trees;
    for (const kvon::ObjectInfo& o : ids)
        if (o.classID() == treesClass())
            trees.insert(o.featureID());
    treesFlow().note(QStringLiteral("trees frame: leaves %1 of %2 samples; %3 trees in the id image")
                         .arg(leaves)
                         .arg(samples)
                         .arg(trees.size()));
    treesFlow().note(QStringLiteral("count trees drawn %1").arg(trees.size()));
    // A grove seen whole: a good part of the frame is crowns (markers
    // would be a few pixels each), and hundreds of trees are told apart.
    if (leaves * 10 < samples)
        return treesFlow().finish(false, QStringLiteral("the trees are not drawn as their model")), true;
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
    treesState().before = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    treesClick();
    return true;
}

bool treesPicked()
{
    TreesState& s = treesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const std::shared_ptr<kvon::SelectionSet> selection = view->Document()->GetSelectionSet();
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
    // The view's pick meets each tree as it is drawn (a far one as its
    // coarser form): the clicked one.
    if (!oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(s.treePixel.x(), s.treePixel.y()), 2, &world, &picked)
        || picked.getParentFeature() != s.tree.getParentFeature())
        return treesFlow().finish(false, QStringLiteral("the view's pick does not name the clicked tree")), true;
    // The frame on screen shows it in the selection colour: the pixels
    // around the click come nearer that colour (it may take a frame).
    const QImage now = oriv::e2e::screenFrame(*view);
    const QColor c = view->Document()->HighlightingColor(kvon::KvonDocument::HighlightSelectionPrimary);
    const QRgb colour = qRgb(c.red(), c.green(), c.blue());
    int turned = 0, near = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = s.treePixel + QPoint(dx, dy);
            if (!now.rect().contains(p) || !oriv::e2e::featureDrawnIn(QRect(p, p), kvon::ClassFeatureID(s.tree.classID(), s.tree.featureID())))
                continue;
            ++near;
            turned += treesDistance(now.pixel(p), colour) < treesDistance(s.before.pixel(p), colour) - 20.0 ? 1 : 0;
        }
    if (near == 0 || turned * 2 < near) {
        if (treesFlow().elapsed() - s.clickedAt < 8000)
            return false;
        return treesFlow().finish(false, QStringLiteral("the selected tree is not drawn selected")), true;
    }
    treesFlow().note(QStringLiteral("tree %1 selected, %2 of %3 pixels around the click turned; picked %4 m up")
                         .arg(s.tree.featureID())
                         .arg(turned)
                         .arg(near)
                         .arg(world.z - view->getCityTerrainExtents().min.z, 0, 'f', 1));
    now.save(QDir(treesFlow().out).filePath(QStringLiteral("selected.png")));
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
