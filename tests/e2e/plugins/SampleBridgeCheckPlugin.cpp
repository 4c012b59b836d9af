// A plug-in for the sample bridge's end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Village"
// from its tile, flies to its bookmark "Bridge", starts the edit tool and
// clicks the deck: the bridge's panel shows its deck's thickness and concrete
// strength, and the girder-line card appears. It starts the analysis and
// waits for its results, selects the first girder (the card shows its
// ratios, and when one is over 1 its messages say which check governs),
// then the first girder group, whose panel shows its materials and its
// girders' sizes by name and refuses a concrete strength of 0, and which
// lights up its girders with it. Back on the bridge, a deck concrete strength of 0
// typed in its panel makes the next run refused before it starts, the field
// named in the card's status; the edit is undone.
// It writes status.txt in ORIV_E2E_SAMPLEBRIDGE_OUT ("bridge", "results",
// "girder", "messages", "group", "group sizes", "group lights up", "refused", "deck", "run refused", "undo"
// lines, then "ok <text>" or "failed <text>").

#include "E2eBookmark.h"
#include "E2eCards.h"
#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eSampleTile.h"
#include "E2eStack.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& sbFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct SbState {
    oriv::e2e::SceneSettled settled, settledAtMark;
    std::unique_ptr<kvon::BookmarksDropdown> dropdown;
    Vec3d deckMid;
    int64_t girders = 0, firstGirder = -1, firstGroup = -1, bridge = -1, endAbutment = -1;
    QString groupStrengthBefore;
    QElapsedTimer typed;
};

SbState& sbState()
{
    static SbState state;
    return state;
}

bool sbFail(const QString& message)
{
    sbFlow().finish(false, message);
    return false;
}

QString sbModelFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

QFrame* sbCard()
{
    return oriv::e2e::cardWindow("LINE GIRDER ANALYSIS");
}

QString sbCardLabel(const char* name)
{
    QFrame* card = sbCard();
    auto* label = card ? card->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QString();
}

QString sbStackTitle()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    return stack ? QString::fromStdString(stack->getAssetType()) : QString();
}

// The stack row whose title reads `title`, with or without its unit.
QString sbRowTitle(const QString& title)
{
    for (const char* unit : {"", " (MPa)", " (ksi)", " (m)", " (ft)", " (%)"})
        if (oriv::e2e::stackRow(title + QLatin1String(unit)))
            return title + QLatin1String(unit);
    return QString();
}

// What a row shows with its unit, which the title carries in brackets;
// "missing" without the row.
QString sbShown(const char* title)
{
    const QString row = sbRowTitle(QString::fromUtf8(title));
    if (row.isEmpty())
        return QStringLiteral("missing");
    const QString shown = oriv::e2e::stackShown(row);
    const int open = row.lastIndexOf(QLatin1String(" ("));
    return open < 0 || shown.contains(QLatin1Char(' ')) ? shown : shown + QLatin1Char(' ') + row.mid(open + 2).chopped(1);
}

// A value shown is a real one: a number above 0.
bool sbReal(const QString& shown)
{
    bool ok = false;
    const double value = shown.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    return ok && value > 0.0;
}

bool sbSelect(const wchar_t* className, int64_t id)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, view->Db()->GetClassID(className),
                                                        id);
    return true;
}

// The text of a visible tip or label that holds `part`; empty without one.
QString sbShownText(const QString& part)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(top); label && label->text().contains(part))
            return label->text();
        for (QLabel* label : top->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(part))
                return label->text();
    }
    return QString();
}

bool sbFindBridge()
{
    SbState& s = sbState();
    const QString file = sbModelFile();
    const int64_t deck = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Deck\"").value_or(-1));
    s.girders = int64_t(oriv::e2e::modelFileValue(file, "SELECT count(*) FROM \"Girder\"").value_or(0));
    s.firstGirder = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Girder\"").value_or(-1));
    s.firstGroup = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"GirderGroup\"").value_or(-1));
    s.bridge = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Bridge\"").value_or(-1));
    s.endAbutment = int64_t(oriv::e2e::modelFileValue(file, "SELECT max(\"ID\") FROM \"Abutment\"").value_or(-1));
    std::vector<Vec3d> line;
    if (deck < 0 || s.firstGirder < 0 || s.firstGroup < 0 || s.endAbutment < 0
        || !oriv::e2e::fileOutline(file, QStringLiteral("Deck"), deck, line) || line.empty())
        return sbFail(QStringLiteral("the sample has no bridge with a deck and girders"));
    s.deckMid = line[line.size() / 2];
    sbFlow().note(QStringLiteral("girders %1").arg(s.girders));
    return true;
}

bool sbFly()
{
    QString error;
    return oriv::e2e::flyToBookmark(sbState().dropdown, "Bridge", error) || sbFail(error);
}

bool sbAtMark()
{
    const int at = oriv::e2e::atBookmark("Bridge");
    if (at < 0)
        return sbFail(QStringLiteral("the sample has no bookmark \"Bridge\""));
    if (!at || !sbState().settledAtMark())
        return false;
    sbState().dropdown.reset();
    return true;
}

bool sbClickDeck()
{
    oriv::e2e::focusView();
    kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(sbState().deckMid);
    const QPoint at(int(std::floor(screen.x)), int(std::floor(screen.y)));
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The bridge's panel and card: every input the analysis takes from the
// panel shows a real value.
bool sbBridgeShown()
{
    if (!sbCard() || sbStackTitle() != QLatin1String("Bridge") || sbShown("Concrete strength") == QLatin1String("missing")) {
        static int polls = 0;
        // A click into a window that is not active only activates it.
        if (++polls % 30 == 0 && oriv::e2e::activeView()->Document()->GetSelectionSet()->queryCount() == 0) {
            oriv::e2e::activeView()->window()->activateWindow();
            sbClickDeck();
        }
        return false;
    }
    const QString thickness = sbShown("Deck thickness"), strength = sbShown("Concrete strength");
    sbFlow().note(QStringLiteral("bridge deck thickness %1, concrete strength %2").arg(thickness, strength));
    if (!sbReal(thickness) || !sbReal(strength))
        return sbFail(QStringLiteral("the bridge's panel shows no real deck value"));
    return true;
}

bool sbStart()
{
    QFrame* card = sbCard();
    auto* button = card ? card->findChild<QPushButton*>(QStringLiteral("gline_analysis_state")) : nullptr;
    if (!button || !button->isEnabled() || button->text() != QLatin1String("Start Analysis"))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool sbComplete()
{
    if (sbCardLabel("gline_analysis_results_tx1") == QLatin1String("Analysis failed"))
        return sbFail(QStringLiteral("the analysis failed: ") + sbCardLabel("gline_analysis_status"));
    if (sbCardLabel("gline_analysis_results_tx1") != QLatin1String("Analysis complete"))
        return false;
    const QString analysed = sbCardLabel("gline_analysis_results_tx2");
    sbFlow().note(QStringLiteral("results %1 / %2").arg(analysed, sbCardLabel("gline_analysis_results_tx3")));
    if (analysed != QStringLiteral("%1 Girders analyzed").arg(sbState().girders))
        return sbFail(QStringLiteral("not every girder was analysed"));
    return true;
}

// A girder's largest ratio; over 1, its messages say that check governs,
// with the same ratio.
bool sbGirderSaysWhatGoverns()
{
    const QString ratio = sbCardLabel("gline_analysis_girder_r1");
    if (ratio.isEmpty() || ratio == QLatin1String("--"))
        return false;
    QFrame* card = sbCard();
    QWidget* state = card->findChild<QWidget*>(QStringLiteral("gline_analysis_results_state"));
    const QString messages = state ? state->toolTip() : QString();
    sbFlow().note(QStringLiteral("girder r1 %1 %2").arg(sbCardLabel("gline_analysis_girder_r1_name"), ratio));
    sbFlow().note(QStringLiteral("messages ") + messages);
    if (ratio.toDouble() > 1.0 && !messages.contains(QStringLiteral(" governs: %1 at ").arg(ratio)))
        return sbFail(QStringLiteral("the girder fails by %1 and its messages do not say what governs").arg(ratio));
    return true;
}

// What the stack's list of that title shows chosen; empty without it.
QString sbChosen(const char* title)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    for (auto* dropdown : column ? column->findChildren<kvon::LabeledDropdownQWidget*>() : QList<kvon::LabeledDropdownQWidget*>())
        if (QString::fromStdString(dropdown->getTitle()) == QLatin1String(title) && dropdown->isVisibleTo(column))
            return dropdown->selectedItemLabel()->text();
    return QString();
}

bool sbGroupShown()
{
    if (sbStackTitle() != QLatin1String("Girder Group") || sbShown("Concrete strength") == QLatin1String("missing"))
        return false;
    QStringList shown;
    for (const char* row : {"Concrete strength", "Concrete strength at transfer", "Tendon strength", "Initial prestress"}) {
        const QString value = sbShown(row);
        shown << QStringLiteral("%1 %2").arg(QLatin1String(row), value);
        if (!sbReal(value))
            return sbFail(QStringLiteral("the girder group's %1 shows '%2'").arg(QLatin1String(row), value));
    }
    sbState().groupStrengthBefore = sbShown("Concrete strength");
    sbFlow().note(QStringLiteral("group ") + shown.join(QStringLiteral(", ")));
    // The girders' sizes by the catalogue's names, from its list.
    const QString outer = sbChosen("External girder size"), inner = sbChosen("Internal girder size");
    sbFlow().note(QStringLiteral("group sizes external '%1', internal '%2'").arg(outer, inner));
    if (outer != QLatin1String("I-Girder 1600") || inner != QLatin1String("I-Girder 1600"))
        return sbFail(QStringLiteral("the girder group's sizes are not shown by name"));
    return true;
}

// The selected group lights up its girders with it, as the view draws its
// selection: each one a girder, some but not all of the bridge's.
bool sbGroupLightsUp()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto highlights = view->getHighlightingManager();
    const auto custom = highlights ? highlights->getCustomSelectionSet() : nullptr;
    if (!custom)
        return false;
    std::vector<kvon::ClassFeatureID> ids;
    custom->queryClassFeatureIDs(-1, ids);
    const kvon::ClassID girders = view->Db()->GetClassID(L"Girder");
    const auto lit = std::count_if(ids.begin(), ids.end(), [girders](const auto& id) { return id.classID == girders; });
    sbFlow().note(QStringLiteral("group lights up %1 of the %2 girders").arg(lit).arg(sbState().girders));
    if (lit == 0 || lit != int64_t(ids.size()) || lit >= sbState().girders)
        return sbFail(QStringLiteral("the selected group does not light up its own girders"));
    return true;
}

bool sbType(const char* row, const char* text)
{
    if (!oriv::e2e::typeIntoRow(sbRowTitle(QString::fromUtf8(row)), QString::fromUtf8(text)))
        return sbFail(QStringLiteral("the stack has no row '%1'").arg(QLatin1String(row)));
    sbState().typed.start();
    return true;
}

bool sbGroupZeroRefused()
{
    // The row reads the model's value again in a later turn.
    if (sbState().typed.elapsed() < 500 || sbShown("Concrete strength") != sbState().groupStrengthBefore)
        return false;
    const QString reason = sbShownText(QStringLiteral("concrete strength"));
    sbFlow().note(QStringLiteral("refused 0, the row reads %1, shown '%2'").arg(sbShown("Concrete strength"), reason));
    if (reason.isEmpty())
        return sbFail(QStringLiteral("the refused concrete strength gave no reason naming it"));
    return true;
}

bool sbDeckZeroStored()
{
    if (sbState().typed.elapsed() < 500 || sbReal(sbShown("Concrete strength"))
        || oriv::e2e::undoText() != QLatin1String("Undo: Edit bridge"))
        return false;
    sbFlow().note(QStringLiteral("deck concrete strength %1, %2").arg(sbShown("Concrete strength"), oriv::e2e::undoText()));
    return true;
}

// The run is refused before it starts, the field named.
bool sbRunRefused()
{
    const QString status = sbCardLabel("gline_analysis_status");
    if (!status.contains(QLatin1String("concrete strength is 0"))
        || oriv::e2e::undoText() != QLatin1String("Undo: Create Line Girder Analysis"))
        return false;
    sbFlow().note(QStringLiteral("run refused: ") + status);
    if (!status.contains(QLatin1String("Concrete strength")))
        return sbFail(QStringLiteral("the refusal does not name the field"));
    return true;
}

bool sbUndone()
{
    if (!sbReal(sbShown("Concrete strength")))
        return false;
    sbFlow().note(QStringLiteral("undo: deck concrete strength %1").arg(sbShown("Concrete strength")));
    return true;
}

std::vector<Step> sbSteps()
{
    oriv::e2e::Flow& flow = sbFlow();
    SbState& s = sbState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("the sample's bridge"), &sbFindBridge});
    steps.push_back({QStringLiteral("fly to the bookmark Bridge"), &sbFly});
    steps.push_back({QStringLiteral("at the bookmark"), &sbAtMark});
    steps.push_back({QStringLiteral("the edit tool"), [] {
                         QString error;
                         const bool started = oriv::e2e::startEditTool(error);
                         return error.isEmpty() ? started : sbFail(error);
                     }});
    steps.push_back({QStringLiteral("click the deck"), &sbClickDeck});
    steps.push_back({QStringLiteral("the bridge's panel and card"), &sbBridgeShown});
    steps.push_back({QStringLiteral("click Start Analysis"), &sbStart});
    steps.push_back({QStringLiteral("the analysis complete"), &sbComplete});
    steps.push_back({QStringLiteral("select the first girder"), [&s] { return sbSelect(L"Girder", s.firstGirder); }});
    steps.push_back({QStringLiteral("the girder says what governs"), &sbGirderSaysWhatGoverns});
    steps.push_back({QStringLiteral("select the first girder group"), [&s] { return sbSelect(L"GirderGroup", s.firstGroup); }});
    steps.push_back({QStringLiteral("the group's materials"), &sbGroupShown});
    steps.push_back({QStringLiteral("the group's girders light up"), &sbGroupLightsUp});
    steps.push_back({QStringLiteral("type 0 as concrete strength"), [] { return sbType("Concrete strength", "0"); }});
    steps.push_back({QStringLiteral("the 0 refused"), &sbGroupZeroRefused});
    steps.push_back({QStringLiteral("select the bridge"), [&s] { return sbSelect(L"Bridge", s.bridge); }});
    steps.push_back({QStringLiteral("the bridge's panel"), [] {
                         return sbStackTitle() == QLatin1String("Bridge") && sbReal(sbShown("Concrete strength"));
                     }});
    steps.push_back({QStringLiteral("type 0 as the deck's concrete strength"), [] { return sbType("Concrete strength", "0"); }});
    steps.push_back({QStringLiteral("the deck's 0 stored"), &sbDeckZeroStored});
    steps.push_back({QStringLiteral("click Start Analysis again"), &sbStart});
    steps.push_back({QStringLiteral("the run refused"), &sbRunRefused});
    // The refused run is a job of its own, undone first; then the edit.
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the refused job undone"), [] {
                         if (oriv::e2e::undoText() != QLatin1String("Undo: Edit bridge"))
                             return false;
                         sbFlow().note(QStringLiteral("undo: the refused job, '%1' next").arg(oriv::e2e::undoText()));
                         return true;
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the deck's strength undone"), &sbUndone});
    // An abutment's typed values are saved in their undo step; its tag
    // stays through the bridge's new layout that a skew makes.
    steps.push_back({QStringLiteral("select the end abutment"), [&s] { return sbSelect(L"Abutment", s.endAbutment); }});
    steps.push_back({QStringLiteral("the abutment's panel"), [] {
                         return sbStackTitle() == QLatin1String("Abutment") && oriv::e2e::stackRow(QStringLiteral("Skew (°)"));
                     }});
    steps.push_back({QStringLiteral("type A2 as its tag"), [] { return sbType("Tag", "A2"); }});
    steps.push_back({QStringLiteral("the tag saved"), [] {
                         if (sbState().typed.elapsed() < 500 || oriv::e2e::undoText() != QLatin1String("Undo: Edit abutment"))
                             return false;
                         sbFlow().note(QStringLiteral("abutment tag '%1', %2").arg(sbShown("Tag"), oriv::e2e::undoText()));
                         return sbShown("Tag") == QLatin1String("A2") || sbFail(QStringLiteral("the tag was not kept"));
                     }});
    steps.push_back({QStringLiteral("type 15 as its skew"), [] {
                         if (!oriv::e2e::typeIntoRow(QStringLiteral("Skew (°)"), QStringLiteral("15")))
                             return sbFail(QStringLiteral("the abutment's panel has no skew row"));
                         sbState().typed.start();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the skew laid out, the tag kept"), [] {
                         if (sbState().typed.elapsed() < 500 || sbStackTitle() != QLatin1String("Abutment")
                             || oriv::e2e::stackShown(QStringLiteral("Skew (°)")).toDouble() != 15.0)
                             return false;
                         sbFlow().note(QStringLiteral("abutment skew %1, tag '%2'")
                                           .arg(oriv::e2e::stackShown(QStringLiteral("Skew (°)")), sbShown("Tag")));
                         return sbShown("Tag") == QLatin1String("A2")
                                || sbFail(QStringLiteral("the abutment's tag was lost in the new layout"));
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("sample bridge flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = sbFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SAMPLEBRIDGE_MODEL", "ORIV_E2E_SAMPLEBRIDGE_OUT"))
        return 0;
    flow.logName = QStringLiteral("sample bridge flow");
    flow.noteSteps = true;
    flow.giveUpMs = 240000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = sbSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("stack '%1' undo '%2' status '%3' results '%4' concrete strength '%5'")
            .arg(sbStackTitle(), oriv::e2e::undoText(), sbCardLabel("gline_analysis_status"),
                 sbCardLabel("gline_analysis_results_tx1"), sbShown("Concrete strength"));
    };
    flow.start(50);
    return 0;
}
