// A plug-in for the earthwork stack end-to-end test, built only with the
// tests. In the real program it opens the shipped sample named by
// ORIV_E2E_EARTHSTACK_MODEL from its tile on the home screen, as a user does,
// looks at its raised "Yard Pad" and clicks a face of the pad's grading: the
// pad is selected and the stack shows its panel, titled "Building Pad", with
// its cut and fill in cubic metres, as Terrain Statistics over the pad and
// its slopes read them (within 1 %). Then the search over the view finds
// "Harbour Avenue" and its result clicked opens the road's stack with its
// Geometry section (Length, Elevation Range), as a click on the road
// opens it. Writes status.txt ("pad", "stack", "search"
// lines, then "ok <text>" or "failed <text>") and pad.png, search.png in
// ORIV_E2E_EARTHSTACK_OUT.

#include "E2eDesignGeometry.h"
#include "E2eEarthwork.h"
#include "E2ePadGrading.h"
#include "E2eSearch.h"
#include "E2eStack.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

using oriv::e2e::padState;

oriv::e2e::Flow& esFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct EsState {
    QElapsedTimer lastClick;
    int clicks = 0;
};

EsState& esState()
{
    static EsState state;
    return state;
}

bool esFail(const QString& message)
{
    esFlow().finish(false, message);
    return false;
}

bool esShot(const char* name)
{
    const QImage shot = oriv::e2e::mainWindow()->grab().toImage();
    return !shot.isNull() && shot.save(QDir(esFlow().out).filePath(QLatin1String(name)));
}

QString esStackTitle()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    return stack ? QString::fromStdString(stack->getAssetType()) : QString();
}

// A click on the pad's face, again every 1.5 s while nothing is selected.
bool esClickPad()
{
    EsState& s = esState();
    oriv::e2e::focusView();
    const QPoint at = padState().pixel;
    QTest::mouseMove(oriv::e2e::activeView(), at);
    QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, at);
    s.clicks++;
    s.lastClick.start();
    return true;
}

bool esPadSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    const kvon::ClassFeatureID only = selection->getOnlySelectedItem();
    if (!only.isValid()) {
        if (esState().lastClick.elapsed() > 1500 && esState().clicks < 5)
            esClickPad();
        return false;
    }
    if (only != kvon::ClassFeatureID(padState().pads, padState().pad))
        return esFail(QStringLiteral("the click on the pad's face selected %1/%2, not the pad")
                          .arg(only.classID)
                          .arg(only.featureID));
    return true;
}

// The stack's cut and fill as Terrain Statistics read them over the
// feature's slopes, within 1 %.
bool esSameAsStatistics(const kvon::ClassFeatureID& feature, const char* what)
{
    double cut = NAN, fill = NAN;
    if (!oriv::e2e::statisticsOverGradings(feature, cut, fill))
        return esFail(QStringLiteral("no terrain statistics over the %1").arg(QLatin1String(what)));
    const double shownCut = oriv::e2e::stackCubicMetres(QStringLiteral("Cut Volume"));
    const double shownFill = oriv::e2e::stackCubicMetres(QStringLiteral("Fill Volume"));
    esFlow().note(QStringLiteral("%1 statistics cut %2 fill %3").arg(QLatin1String(what)).arg(cut).arg(fill));
    const auto same = [](double a, double b) { return std::abs(a - b) <= 0.01 * std::max(1.0, std::abs(b)); };
    if (!same(shownCut, cut) || !same(shownFill, fill))
        return esFail(QStringLiteral("the %1's stack gives cut %2 and fill %3, Terrain Statistics %4 and %5")
                          .arg(QLatin1String(what))
                          .arg(shownCut)
                          .arg(shownFill)
                          .arg(cut)
                          .arg(fill));
    return true;
}

// The pad's panel: its title, and its cut and fill as Terrain Statistics
// read them over its slopes.
bool esPadPanel()
{
    const QString title = esStackTitle();
    const QString cutText = oriv::e2e::stackShown(QStringLiteral("Cut Volume"));
    const QString fillText = oriv::e2e::stackShown(QStringLiteral("Fill Volume"));
    if (title.isEmpty() || fillText.isEmpty())
        return false;
    esFlow().note(QStringLiteral("stack \"%1\" name \"%2\" cut \"%3\" fill \"%4\"")
                      .arg(title, oriv::e2e::stackShown(QStringLiteral("Name")), cutText, fillText));
    esShot("pad.png");
    const double shownFill = oriv::e2e::stackCubicMetres(QStringLiteral("Fill Volume"));
    if (!std::isfinite(oriv::e2e::stackCubicMetres(QStringLiteral("Cut Volume"))) || !std::isfinite(shownFill))
        return esFail(QStringLiteral("the pad's panel shows no cut and fill in cubic metres"));
    if (shownFill < 10.0)
        return esFail(QStringLiteral("the raised pad is filled by %1 m3 only").arg(shownFill));
    return esSameAsStatistics(kvon::ClassFeatureID(padState().pads, padState().pad), "pad");
}

// The found road's stack: its Geometry section and its earthwork rows.
bool esRoadStack(const char* how)
{
    const QString elevation = oriv::e2e::stackShown(QStringLiteral("Elevation Range"));
    const QString length = oriv::e2e::stackShown(QStringLiteral("Length"));
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const kvon::Dom name = stack ? stack->getAssetName() : kvon::Dom();
    if (!name.isString() || name.asString() != "Harbour Avenue")
        return false;
    esFlow().note(QStringLiteral("%1 stack \"%2\" length \"%3\" elevation range \"%4\" cut \"%5\" fill \"%6\"")
                      .arg(QLatin1String(how), esStackTitle(), length, elevation,
                           oriv::e2e::stackShown(QStringLiteral("Cut Volume")),
                           oriv::e2e::stackShown(QStringLiteral("Fill Volume"))));
    return true;
}

bool esRoadGeometryShown(const char* shot)
{
    if (oriv::e2e::stackShown(QStringLiteral("Length")).isEmpty()
        || oriv::e2e::stackShown(QStringLiteral("Elevation Range")).isEmpty())
        return false;
    esShot(shot);
    return true;
}

std::vector<oriv::e2e::Step> esSteps()
{
    using oriv::e2e::Step;
    oriv::e2e::Flow& flow = esFlow();
    std::vector<Step> steps;
    oriv::e2e::appendPadSetUp(steps, flow.model);
    steps.push_back({QStringLiteral("a click on the pad's face"), &esClickPad});
    steps.push_back({QStringLiteral("the pad selected"), &esPadSelected});
    steps.push_back({QStringLiteral("the pad's panel with its earthwork"), &esPadPanel});
    steps.push_back({QStringLiteral("search Harbour Avenue"),
                     [] { return oriv::e2e::searchFor(QStringLiteral("Harbour Avenue")); }});
    steps.push_back({QStringLiteral("the search lists the road"), [] {
                         return oriv::e2e::searchResults().contains(QStringLiteral("Harbour Avenue"));
                     }});
    steps.push_back({QStringLiteral("click the road's result"),
                     [] { return oriv::e2e::clickSearchResult(QStringLiteral("Harbour Avenue")); }});
    steps.push_back({QStringLiteral("the found road's stack"), [] { return esRoadStack("search"); }});
    // Given a moment to settle, the stack must hold the Geometry section.
    auto since = std::make_shared<QElapsedTimer>();
    steps.push_back({QStringLiteral("the found road's Geometry section"), [since] {
                         if (!since->isValid())
                             since->start();
                         if (esRoadGeometryShown("search.png"))
                             return true;
                         if (since->elapsed() < 5000)
                             return false;
                         esShot("search.png");
                         esRoadStack("search");
                         return esFail(QStringLiteral("the road's stack opened by the search has no Geometry section"));
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = esFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_EARTHSTACK_MODEL", "ORIV_E2E_EARTHSTACK_OUT"))
        return 0;
    flow.logName = QStringLiteral("earthstack");
    flow.noteSteps = true;
    padState().flow = &flow;
    // What the stack shows when a step times out: its title and its rows.
    flow.timeoutDetail = [] {
        QStringList rows;
        auto* stack = kvon::uiplatform::stack::Stack::Instance();
        QWidget* column = stack ? stack->getQWidget() : nullptr;
        for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>())
            if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
                row && row->isVisibleTo(column))
                rows << row->titleLabel()->text();
        esShot("timeout.png");
        return QStringLiteral("stack \"%1\" rows %2").arg(esStackTitle(), rows.join(QLatin1Char(',')));
    };
    flow.steps = esSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("earthwork stack flow done")));
    flow.start(100);
    return 0;
}
