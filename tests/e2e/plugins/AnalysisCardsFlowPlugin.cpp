// A plug-in for the analysis cards end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Village"
// from its tile, flies to its bookmark "Bridge", starts the edit tool and
// clicks the deck: the girder-line card "LINE GIRDER ANALYSIS" appears over
// the view. It types a job name and Return (one undo step), clicks "Start
// Analysis" and waits for the results, sees the girder lines with their
// ratios over the deck, selects one girder and reads its first ratio row,
// then drags the card 100 px left and closes it (the lines go) and shows the
// lines again from the deck's menu "Show Girder-Line Results". Run again
// with ORIV_E2E_CARDS_PHASE=2 it opens the card the same way and notes where
// it stands. With ORIV_E2E_CARDS_PHASE=kill it starts the analysis and ends
// the program by SIGKILL at the job's first report that it runs; with
// ORIV_E2E_CARDS_PHASE=after-kill it opens the card again, notes what it says
// of that run ("unfinished" line) and runs the analysis again to its results.
// It writes status.txt in ORIV_E2E_CARDS_OUT ("card", "undo", "status",
// "results", "girder", "girder lines", "moved", "placed" lines, then "ok
// <text>" or "failed <text>"), card.png and girderlines.png.

#include "E2eCards.h"
#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Studio/Bookmarks/BookmarksDropdown.h>
#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <BridgeStructure/analysis/BridgeAnalysisJobManager.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& cardsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct CardsState {
    oriv::e2e::SceneSettled settled, settledAtMark;
    std::unique_ptr<kvon::BookmarksDropdown> dropdown;
    Vec3d deckMid;
    int64_t girders = 0, firstGirder = -1, firstGroup = -1, firstBridge = -1;
    QImage before;
    QPoint movedTo;
    bool sawRunning = false;
    QString shownBefore; // an object card field's text before a typed value
    QString shapeChosen;
    int64_t girdersOfShape = -1; // girder rows of the chosen shape before the choice
};

CardsState& cardsState()
{
    static CardsState state;
    return state;
}

bool cardsFail(const QString& message)
{
    cardsFlow().finish(false, message);
    return false;
}

bool cardsSecondRun()
{
    return qgetenv("ORIV_E2E_CARDS_PHASE") == "2";
}

bool cardsPhase(const char* phase)
{
    return qgetenv("ORIV_E2E_CARDS_PHASE") == phase;
}

QString cardsModelFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

QPoint cardsPixel(const Vec3d& world)
{
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::floor(screen.x)), int(std::floor(screen.y)));
}

bool cardsFindDeck()
{
    CardsState& s = cardsState();
    const QString file = cardsModelFile();
    const int64_t deck = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Deck\"").value_or(-1));
    s.girders = int64_t(oriv::e2e::modelFileValue(file, "SELECT count(*) FROM \"Girder\"").value_or(0));
    s.firstGirder = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Girder\"").value_or(-1));
    s.firstBridge = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Bridge\"").value_or(-1));
    s.firstGroup = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"GirderGroup\"").value_or(-1));
    std::vector<Vec3d> line;
    if (deck < 0 || !oriv::e2e::fileOutline(file, QStringLiteral("Deck"), deck, line) || line.empty())
        return cardsFail(QStringLiteral("the sample has no bridge deck"));
    s.deckMid = line[line.size() / 2];
    cardsFlow().note(QStringLiteral("opened ") + file);
    cardsFlow().note(QStringLiteral("girders %1").arg(s.girders));
    return true;
}

bool cardsFlyToBookmark()
{
    CardsState& s = cardsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    s.dropdown = std::make_unique<kvon::BookmarksDropdown>(view->Document()->GetBookmarks());
    const QPoint corner = view->mapToGlobal(QPoint(view->width() - 60, 20));
    s.dropdown->show(kvon::uiplatform::coordinates::CoordUtils::ToBBox2i32(QRect(corner, QSize(24, 24))));
    const auto row = s.dropdown->getRow("Bridge");
    if (!row || !row->getQWidget())
        return cardsFail(QStringLiteral("the bookmarks dropdown has no row \"Bridge\""));
    QTest::mousePress(row->getQWidget(), Qt::LeftButton);
    return true;
}

bool cardsAtBookmark()
{
    CardsState& s = cardsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::Bookmark* mark = view->Document()->GetBookmarks()->getBookmarkByName("Bridge");
    if (!mark)
        return cardsFail(QStringLiteral("the sample has no bookmark \"Bridge\""));
    const Vec3d gap = view->getCurrentView().eye - mark->getViewPoint().eye;
    if (view->cameraMoveRunning() || std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) > 0.5
        || !s.settledAtMark())
        return false;
    s.dropdown.reset();
    return true;
}

// The card window whose title reads "LINE GIRDER ANALYSIS"; null while none.
QFrame* cardsWindow()
{
    return oriv::e2e::cardWindow("LINE GIRDER ANALYSIS");
}

template <typename Widget>
Widget* cardsControl(const char* name)
{
    QFrame* card = cardsWindow();
    return card ? card->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
}

QString cardsLabel(const char* name)
{
    auto* label = cardsControl<QLabel>(name);
    return label ? label->text() : QString();
}

// What a user sees cut in a card: a wrapped text with lines missing or a
// trail item narrower than its text; empty when all shows whole.
QString cardsCutControl(QFrame* card)
{
    if (!card)
        return QStringLiteral("no card");
    // Layouts are redone a level a turn.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    for (QWidget* control : card->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || !control->isVisibleTo(card))
            continue;
        auto* label = qobject_cast<QLabel*>(control);
        auto* item = qobject_cast<QToolButton*>(control);
        const bool cut = label && label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                         : item                     ? item->width() < item->sizeHint().width()
                                                    : false;
        if (cut || ((label || item) && !card->rect().contains(QRect(control->mapTo(card, QPoint()), control->size()))))
            return QStringLiteral("%1 (\"%2\", %3x%4)")
                .arg(control->objectName(), label ? label->text() : item->text())
                .arg(control->width())
                .arg(control->height());
    }
    return QString();
}

// The settings' permissible factor stands in one row, however often the
// card's sections were made again.
bool cardsOneFactorRow(const char* when)
{
    QFrame* card = cardsWindow();
    int rows = 0;
    for (QLabel* label : card ? card->findChildren<QLabel*>() : QList<QLabel*>())
        rows += label->text() == QLatin1String("Permissible factor") && label->isVisibleTo(card);
    if (rows == 1)
        return true;
    return cardsFail(QStringLiteral("the girder-line card shows %1 \"Permissible factor\" rows (%2)")
                         .arg(rows)
                         .arg(QLatin1String(when)));
}

bool cardsClickDeck()
{
    CardsState& s = cardsState();
    oriv::e2e::focusView();
    kvon::KvonView* view = oriv::e2e::activeView();
    s.before = view->grab().toImage();
    const QPoint at = cardsPixel(s.deckMid);
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool cardsCardShown()
{
    CardsState& s = cardsState();
    QFrame* card = cardsWindow();
    if (!card) {
        // A click into a window that is not active only activates it.
        static int polls = 0;
        if (++polls % 30 == 0 && oriv::e2e::activeView()->Document()->GetSelectionSet()->queryCount() == 0) {
            oriv::e2e::activeView()->window()->activateWindow();
            cardsClickDeck();
        }
        return false;
    }
    QApplication::processEvents();
    const QImage now = oriv::e2e::activeView()->grab().toImage();
    const QRect area = card->geometry() & now.rect() & s.before.rect();
    int changed = 0, total = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4) {
            ++total;
            changed += now.pixel(x, y) != s.before.pixel(x, y);
        }
    now.save(QDir(cardsFlow().out).filePath(QStringLiteral("card.png")));
    cardsFlow().note(QStringLiteral("card at %1,%2 size %3x%4 pixels changed %5 of %6")
                         .arg(card->x())
                         .arg(card->y())
                         .arg(card->width())
                         .arg(card->height())
                         .arg(changed)
                         .arg(total));
    if (total == 0 || changed * 3 < total)
        return cardsFail(QStringLiteral("the card's pixels did not change"));
    for (const char* name : {"gline_analysis_job_name", "gline_analysis_state"})
        if (!card->findChild<QWidget*>(QString::fromLatin1(name)))
            return cardsFail(QStringLiteral("the card has no %1").arg(QLatin1String(name)));
    auto* trail = card->findChild<QAbstractButton*>(QStringLiteral("navCurrent"));
    cardsFlow().note(QStringLiteral("card trail ") + (trail ? trail->text() : QStringLiteral("none")));
    const QString cut = cardsCutControl(card);
    if (!cut.isEmpty())
        return cardsFail(QStringLiteral("the girder-line card shows cut: ") + cut);
    return cardsOneFactorRow("opened");
}

bool cardsTypeJobName()
{
    auto* edit = cardsControl<QLineEdit>("gline_analysis_job_name");
    if (!edit || edit->isReadOnly())
        return false;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Viaduct-1"));
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

bool cardsUndoStep()
{
    const QString undo = oriv::e2e::undoText();
    if (!undo.contains(QLatin1String("Edit Line Girder Analysis settings")))
        return false;
    cardsFlow().note(QStringLiteral("undo ") + undo);
    return true;
}

// The project card opened by the settings' link: its company field shows
// the placeholder until a name typed there is stored in the bridge's row.
QFrame* cardsProjectWindow()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    for (QFrame* frame : view ? view->findChildren<QFrame*>() : QList<QFrame*>()) {
        auto* title = frame->findChild<QLabel*>(QStringLiteral("ObjectCardTitle"));
        if (title && title->text() == QLatin1String("Project Information") && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// Clicks the card's button once it can be clicked.
bool cardsClickButton(const char* name)
{
    auto* button = cardsControl<QPushButton>(name);
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool cardsOpenProject()
{
    return cardsClickButton("gline_analysis_project_info");
}

bool cardsTypeCompany()
{
    QFrame* card = cardsProjectWindow();
    auto* edit = card ? card->findChild<QLineEdit*>(QStringLiteral("gline_analysis_org_name")) : nullptr;
    if (!edit || edit->isReadOnly())
        return false;
    cardsFlow().note(QStringLiteral("project company shown '%1'").arg(edit->text()));
    const QString cut = cardsCutControl(card);
    if (!cut.isEmpty())
        return cardsFail(QStringLiteral("the project card shows cut: ") + cut);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Civil Works"));
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

bool cardsCompanyStored()
{
    const auto stored = oriv::e2e::modelFileValue(
        cardsModelFile(), "SELECT count(*) FROM \"Bridge\" WHERE \"Settings\" LIKE '%Civil Works%'");
    if (!stored || *stored < 1 || !oriv::e2e::undoText().contains(QLatin1String("Edit Line Girder Analysis settings")))
        return false;
    cardsFlow().note(QStringLiteral("project company stored, ") + oriv::e2e::undoText());
    return true;
}

bool cardsStart()
{
    auto* button = cardsControl<QPushButton>("gline_analysis_state");
    if (!button || !button->isEnabled() || button->text() != QLatin1String("Start Analysis"))
        return false;
    QFrame* card = cardsWindow();
    cardsFlow().note(QStringLiteral("start button visible %1 at %2,%3 in a card of %4x%5")
                         .arg(button->isVisibleTo(card))
                         .arg(button->mapTo(card, QPoint()).x())
                         .arg(button->mapTo(card, QPoint()).y())
                         .arg(card->width())
                         .arg(card->height()));
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// A running job and complete results are never read together.
bool cardsStatusAgrees()
{
    const QString status = cardsLabel("gline_analysis_status");
    const QString first = cardsLabel("gline_analysis_results_tx1");
    if ((status.startsWith(QLatin1String("Running analysis...")) || status.startsWith(QLatin1String("Creating analysis...")))
        && (first == QLatin1String("Analysis complete") || first == QLatin1String("Analysis is out-of-date")))
        return cardsFail(QStringLiteral("the card reads '%1' beside '%2' (%3)")
                             .arg(status.trimmed(), first, cardsLabel("gline_analysis_results_tx2")));
    return true;
}

bool cardsComplete()
{
    CardsState& s = cardsState();
    if (!cardsStatusAgrees())
        return false;
    const QString status = cardsLabel("gline_analysis_status");
    if (status.startsWith(QLatin1String("Running analysis...")) && !s.sawRunning) {
        s.sawRunning = true;
        cardsFlow().note(QStringLiteral("status ") + status);
    }
    if (status.contains(QLatin1String("Analysis failed")) || cardsLabel("gline_analysis_results_tx1") == "Analysis failed")
        return cardsFail(QStringLiteral("the analysis failed: ") + status);
    if (cardsLabel("gline_analysis_results_tx1") != QLatin1String("Analysis complete"))
        return false;
    const QString analysed = cardsLabel("gline_analysis_results_tx2");
    cardsFlow().note(QStringLiteral("results ") + analysed + QStringLiteral(" / ")
                     + cardsLabel("gline_analysis_results_tx3"));
    if (!s.sawRunning)
        cardsFlow().note(QStringLiteral("status never showed running"));
    if (analysed != QStringLiteral("%1 Girders analyzed").arg(s.girders))
        return cardsFail(QStringLiteral("the results say \"%1\" for %2 girders").arg(analysed).arg(s.girders));
    return cardsOneFactorRow("with the results");
}

// The results' first line reads `text`.
bool cardsResultsRead(const char* text)
{
    const QString first = cardsLabel("gline_analysis_results_tx1");
    if (first != QLatin1String(text))
        return false;
    cardsFlow().note(QStringLiteral("results read '%1', %2").arg(first, cardsLabel("gline_analysis_results_tx2")));
    return true;
}

bool cardsSelectGirder()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, view->Db()->GetClassID(L"Girder"),
                                                         cardsState().firstGirder);
    return true;
}

bool cardsGirderShown()
{
    const QString ratio = cardsLabel("gline_analysis_girder_r1");
    if (ratio.isEmpty() || ratio == QLatin1String("--"))
        return false;
    cardsFlow().note(QStringLiteral("girder r1 %1 %2").arg(cardsLabel("gline_analysis_girder_r1_name"), ratio));
    return true;
}

// The girder lines' ratio labels shown over the view.
QList<QLabel*> cardsGirderLineLabels()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    QList<QLabel*> shown;
    for (QLabel* label : view ? view->findChildren<QLabel*>() : QList<QLabel*>())
        if (label->objectName().startsWith(QLatin1String("GirderLineRatio_")) && label->isVisible())
            shown << label;
    return shown;
}

// No ratio label is drawn over a card: where one meets a card's window, it
// stands below the window among the view's children, as Qt paints them.
bool cardsLabelsUnderCards(const char* when)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    int met = 0;
    for (QLabel* label : cardsGirderLineLabels()) {
        QWidget* parent = label->parentWidget();
        for (QFrame* window : parent ? parent->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)
                                     : QList<QFrame*>()) {
            if (!window->isVisible() || !window->findChild<QAbstractButton*>()
                || !window->geometry().intersects(label->geometry()))
                continue;
            ++met;
            if (parent->children().indexOf(label) > parent->children().indexOf(window))
                return cardsFail(QStringLiteral("the ratio label %1 at %2,%3 covers the card %4 %5")
                                     .arg(label->text())
                                     .arg(label->x())
                                     .arg(label->y())
                                     .arg(window->objectName(), QLatin1String(when)));
        }
    }
    cardsFlow().note(QStringLiteral("labels under the cards %1, %2 meeting a card").arg(QLatin1String(when)).arg(met));
    return view != nullptr;
}

// Each girder's line with its ratio to two decimals, the pixel under each
// label (its line's midpoint) in a colour of the lines' scale.
bool cardsGirderLinesShown()
{
    CardsState& s = cardsState();
    const QList<QLabel*> labels = cardsGirderLineLabels();
    if (labels.size() < s.girders)
        return false;
    QApplication::processEvents();
    const QImage now = oriv::e2e::activeView()->grab().toImage();
    now.save(QDir(cardsFlow().out).filePath(QStringLiteral("girderlines.png")));
    static const QRegularExpression twoDecimals(QStringLiteral("^\\d+\\.\\d\\d$"));
    QStringList texts;
    int coloured = 0;
    for (QLabel* label : labels) {
        texts << label->text();
        if (!twoDecimals.match(label->text()).hasMatch())
            return cardsFail(QStringLiteral("a girder line's ratio reads '%1'").arg(label->text()));
        // The line runs under the label's anchor, a few pixels below it.
        const QPoint anchor(label->x() + label->width() / 2, label->y() + label->height() + 4);
        bool hit = false;
        for (int dy = -3; dy <= 3 && !hit; ++dy)
            for (int dx = -3; dx <= 3 && !hit; ++dx) {
                const QPoint at = anchor + QPoint(dx, dy);
                if (!now.rect().contains(at))
                    continue;
                const QColor c = now.pixelColor(at);
                // Red, amber, green, blue or grey of the scale, not the deck's.
                hit = (c.red() > 180 && c.green() < 120 && c.blue() < 110) || (c.red() > 200 && c.green() > 130 && c.blue() < 60)
                      || (c.green() > 110 && c.red() < 60 && c.blue() < 60) || (c.blue() > 170 && c.red() < 90);
            }
        coloured += hit;
    }
    cardsFlow().note(QStringLiteral("girder lines %1 of %2 girders, %3 coloured under their labels, ratios %4")
                         .arg(labels.size())
                         .arg(s.girders)
                         .arg(coloured)
                         .arg(texts.join(QLatin1Char(' '))));
    if (coloured == 0)
        return cardsFail(QStringLiteral("no girder line drawn under its ratio"));
    return cardsLabelsUnderCards("with the results");
}

// With one girder (group) selected its object card stands beside the
// analysis card: its summary counts girders and its trail names it.
QFrame* cardsObjectWindow(const char* title)
{
    return oriv::e2e::cardWindow(title);
}

bool cardsObjectCard(const char* title, const char* countName, const char* note)
{
    QFrame* card = cardsObjectWindow(title);
    if (!card)
        return false;
    // A read-only value or, where the card edits it, a field.
    auto* label = card->findChild<QLabel*>(QString::fromLatin1(countName));
    auto* field = card->findChild<QLineEdit*>(QString::fromLatin1(countName));
    const QString count = label ? label->text() : field ? field->text() : QStringLiteral("no count");
    auto* current = card->findChild<QAbstractButton*>(QStringLiteral("navCurrent"));
    bool numeric = false;
    if (count.toInt(&numeric) <= 0 || !numeric || !current || current->text().isEmpty())
        return cardsFail(QStringLiteral("the card %1 shows no girders (\"%2\", \"%3\")")
                             .arg(QLatin1String(title), count, current ? current->text() : QStringLiteral("no trail")));
    // It stands clear of the girder-line card, also once that grew.
    QFrame* analysis = cardsObjectWindow("LINE GIRDER ANALYSIS");
    if (analysis && analysis->geometry().intersects(card->geometry())) {
        static int polls = 0;
        if (++polls % 100 == 0)
            cardsFlow().note(QStringLiteral("card %1 at %2,%3 %4x%5 over the analysis card at %6,%7 %8x%9")
                                 .arg(QLatin1String(title)).arg(card->x()).arg(card->y()).arg(card->width())
                                 .arg(card->height()).arg(analysis->x()).arg(analysis->y()).arg(analysis->width())
                                 .arg(analysis->height()));
        return false;
    }
    cardsFlow().note(QStringLiteral("%1 %2 of %3").arg(QLatin1String(note), current->text(), count));
    for (QFrame* shown : {card, analysis}) {
        const QString cut = shown ? cardsCutControl(shown) : QString();
        if (!cut.isEmpty())
            return cardsFail(QStringLiteral("beside the %1 the cards show cut: %2").arg(QLatin1String(note), cut));
    }
    return cardsOneFactorRow(note);
}

QLineEdit* cardsObjectField(const char* title, const char* name)
{
    QFrame* card = cardsObjectWindow(title);
    return card ? card->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}

// The folded section of a field opened by its arrow, as a user opens it:
// true once the field shows.
bool cardsUnfoldedFor(QWidget* field)
{
    if (field->isVisible())
        return true;
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
        if (w->objectName().startsWith(QLatin1String("section_"))) {
            auto* arrow = w->findChild<QToolButton*>(QStringLiteral("SectionExpander"));
            if (arrow && !arrow->isChecked()) {
                QTest::mouseClick(arrow, Qt::LeftButton);
                cardsFlow().note(QStringLiteral("unfolded the section of ") + field->objectName());
            }
            break;
        }
    return false;
}

// Types a value and Return into an object card's field, as a user does.
bool cardsTypeInto(const char* title, const char* name, const QString& text)
{
    QLineEdit* edit = cardsObjectField(title, name);
    if (!edit || edit->isReadOnly() || !cardsUnfoldedFor(edit))
        return false;
    cardsState().shownBefore = edit->text();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// A refused value: the field shows the stored value again and tells the rule.
bool cardsRefused(const char* title, const char* name, const QString& stored)
{
    QLineEdit* edit = cardsObjectField(title, name);
    if (!edit || edit->text() != stored || edit->toolTip().isEmpty())
        return false;
    cardsFlow().note(QStringLiteral("refused %1 shows %2: %3").arg(QLatin1String(name), edit->text(), edit->toolTip()));
    return true;
}

// A field showing `text`, noted once it does.
bool cardsFieldShows(const char* title, const char* name, const QString& text)
{
    QLineEdit* edit = cardsObjectField(title, name);
    if (!edit || edit->text() != text)
        return false;
    cardsFlow().note(QStringLiteral("%1 shows %2").arg(QLatin1String(name), text));
    return true;
}

// Undo as a user asks for it, from the Edit menu's action.
bool cardsUndo()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    if (!undo || !undo->isEnabled())
        return cardsFail(QStringLiteral("no Undo to trigger"));
    cardsFlow().note(QStringLiteral("undone ") + undo->text());
    undo->trigger();
    return true;
}

bool cardsEditStep(const char* undo)
{
    const QString text = oriv::e2e::undoText();
    if (!text.contains(QLatin1String(undo)))
        return false;
    cardsFlow().note(QStringLiteral("edit undo ") + text);
    return true;
}

// Girder rows of a shape, as the model file keeps them.
int64_t cardsGirdersOfShape(const QString& shape)
{
    return int64_t(oriv::e2e::modelFileValue(
                       cardsModelFile(),
                       QStringLiteral("SELECT count(*) FROM \"Girder\" WHERE json_extract(\"Definition\", '$.partSizeId') = '%1'")
                           .arg(shape)
                           .toUtf8())
                       .value_or(-1));
}

// The next entry of the girder card's shape chooser, by the keyboard as a user
// steps through it.
bool cardsChooseShape()
{
    QFrame* card = cardsObjectWindow("GIRDER");
    auto* box = card ? card->findChild<QComboBox*>(QStringLiteral("girder_card_shape")) : nullptr;
    if (!box || !box->isEnabled() || box->count() < 2 || box->currentIndex() < 0)
        return false;
    CardsState& s = cardsState();
    s.shownBefore = box->currentText();
    const bool last = box->currentIndex() + 1 == box->count();
    s.shapeChosen = box->itemText(box->currentIndex() + (last ? -1 : 1));
    s.girdersOfShape = cardsGirdersOfShape(s.shapeChosen);
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, last ? Qt::Key_Up : Qt::Key_Down);
    cardsFlow().note(QStringLiteral("shape %1 -> %2 of %3, %4 girders of it")
                         .arg(s.shownBefore, s.shapeChosen)
                         .arg(box->count())
                         .arg(s.girdersOfShape));
    return true;
}

// The girder of the chosen shape in the model file (one more than before,
// `more` 1) and the card of the girder selected in its place shows it.
bool cardsShapeStored(int more)
{
    const CardsState& s = cardsState();
    const int64_t now = cardsGirdersOfShape(s.shapeChosen);
    if (now != s.girdersOfShape + more)
        return false;
    QFrame* card = cardsObjectWindow("GIRDER");
    auto* box = card ? card->findChild<QComboBox*>(QStringLiteral("girder_card_shape")) : nullptr;
    if (more && (!box || box->currentText() != s.shapeChosen))
        return false;
    if (more)
        card->grab().save(QDir(cardsFlow().out).filePath(QStringLiteral("shape.png")));
    cardsFlow().note(QStringLiteral("girders of shape %1: %2").arg(s.shapeChosen).arg(now));
    return true;
}

bool cardsSelectOne(const wchar_t* className, int64_t id)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, view->Db()->GetClassID(className),
                                                         id);
    return true;
}

void cardsMouse(QWidget* bar, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, bar->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &event);
}

bool cardsDragAndClose()
{
    QFrame* card = cardsWindow();
    QWidget* bar = card ? card->findChild<QWidget*>(QStringLiteral("ObjectCardTitleBar")) : nullptr;
    auto* close = card ? card->findChild<QAbstractButton*>(QStringLiteral("ObjectCardClose")) : nullptr;
    if (!bar || !close)
        return cardsFail(QStringLiteral("the card has no title bar or close button"));
    const QPoint before = card->pos();
    const QPoint grip = bar->mapToGlobal(QPoint(5, 5));
    cardsMouse(bar, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    cardsMouse(bar, QEvent::MouseMove, grip - QPoint(100, 0), Qt::LeftButton);
    cardsMouse(bar, QEvent::MouseButtonRelease, grip - QPoint(100, 0), Qt::NoButton);
    cardsFlow().note(QStringLiteral("moved %1,%2 to %3,%4").arg(before.x()).arg(before.y()).arg(card->x()).arg(card->y()));
    if (card->pos() != before - QPoint(100, 0))
        return cardsFail(QStringLiteral("the card did not follow the drag"));
    QTest::mouseClick(close, Qt::LeftButton);
    return true;
}

bool cardsPlaced()
{
    QFrame* card = cardsWindow();
    if (!card)
        return false;
    // Its place; where it stands is aside of a wider property stack.
    const QPoint place = card->property("objectCardPlace").isValid() ? card->property("objectCardPlace").toPoint()
                                                                     : card->pos();
    cardsFlow().note(QStringLiteral("placed %1,%2").arg(place.x()).arg(place.y()));
    return true;
}

// The program ends as by `kill -9` the moment its job first reports that
// the analysis program runs: that program is then in its girder lines.
bool cardsKillWhenRunning()
{
    static signals::connection watch = kvon::BridgeAnalysis::BridgeAnalysisJobManager::Instance()->jobStateChanged.connect(
        [](const kvon::ClassFeatureID&, const std::wstring& job, kvon::BridgeAnalysis::BridgeAnalysisStateStatus status) {
            if (status.state != kvon::BridgeAnalysisStateRunning)
                return;
            cardsFlow().note(QStringLiteral("killed running %1 at %2 of %3")
                                 .arg(QString::fromStdWString(job))
                                 .arg(status.completed)
                                 .arg(status.completed + status.pending));
            ::kill(::getpid(), SIGKILL);
        });
    return watch.connected();
}

// The state the job manager last reported, from the step that watches it:
// the card's results read complete before a new run has its own.
int& cardsJobState()
{
    static int state = -1;
    return state;
}

bool cardsWatchJob()
{
    cardsJobState() = -1;
    static signals::connection watch = kvon::BridgeAnalysis::BridgeAnalysisJobManager::Instance()->jobStateChanged.connect(
        [](const kvon::ClassFeatureID&, const std::wstring&, kvon::BridgeAnalysis::BridgeAnalysisStateStatus status) {
            cardsJobState() = status.state;
        });
    return watch.connected();
}

// The watched run ended complete and the card reads its results.
bool cardsNewRunComplete()
{
    if (!cardsStatusAgrees())
        return false;
    if (cardsJobState() == kvon::BridgeAnalysisStateFailed)
        return cardsFail(QStringLiteral("the new analysis failed: ") + cardsLabel("gline_analysis_status"));
    return cardsJobState() == kvon::BridgeAnalysisStateComplete && cardsResultsRead("Analysis complete");
}

// What the card says of the run the kill left, and that it offers a new one.
bool cardsUnfinishedShown()
{
    const QString status = cardsLabel("gline_analysis_status");
    auto* button = cardsControl<QPushButton>("gline_analysis_state");
    if (!status.contains(QLatin1String("did not finish")) || !button || !button->isEnabled())
        return false;
    cardsFlow().note(QStringLiteral("unfinished status '%1' results '%2' button '%3'")
                         .arg(status.trimmed(), cardsLabel("gline_analysis_results_tx1"), button->text()));
    return true;
}

// The settings say what each one means; the factor has its unit beside it.
bool cardsSettingsLabelled()
{
    const QString unit = cardsLabel("gline_analysis_permissible_factor_unit");
    const QString factor = cardsLabel("gline_analysis_permissible_factor_caption");
    const QString options = cardsLabel("gline_analysis_options_caption");
    const QString job = cardsLabel("gline_analysis_job_caption");
    if (unit.isEmpty() || !factor.contains(QLatin1String("service stresses")) || !options.contains(QLatin1String("Harped"))
        || job.isEmpty())
        return cardsFail(QStringLiteral("the settings are not labelled: unit '%1', factor '%2', options '%3', job '%4'")
                             .arg(unit, factor, options, job));
    cardsFlow().note(QStringLiteral("settings labelled: factor %1; %2").arg(unit, factor));
    return true;
}

// A pixel of the view where a girder is drawn (as the id image a click
// reads shows it), found by halving the view; false when none shows.
bool cardsGirderPixel(QPoint& at)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassID girder = view->Db()->GetClassID(L"Girder");
    const auto holds = [&](const QRect& r) {
        std::vector<kvon::ObjectInfo> ids;
        oriv::e2e::activeGC()->getIDsInRegion(kvon::Vec<2, int>(r.left(), r.top()),
                                              kvon::Vec<2, int>(r.right(), r.bottom()), 0xBFFFFFFF, ids);
        return std::any_of(ids.begin(), ids.end(), [girder](const kvon::ObjectInfo& id) { return id.classID() == girder; });
    };
    // Beside the cards: a click on a card is the card's.
    int left = view->width(), right = 0;
    for (QFrame* window : view->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
        if (window->isVisible() && window->property("objectCardWindow").toBool()) {
            left = std::min(left, window->x());
            right = std::max(right, window->geometry().right() + 1);
        }
    QRect box(0, 0, left, view->height());
    if (box.width() < 1 || !holds(box)) {
        box = QRect(right, 0, view->width() - right, view->height());
        if (box.width() < 1 || !holds(box))
            return false;
    }
    while (box.width() > 1 || box.height() > 1) {
        const bool across = box.width() >= box.height();
        const QRect first = across ? QRect(box.left(), box.top(), box.width() / 2, box.height())
                                   : QRect(box.left(), box.top(), box.width(), box.height() / 2);
        const QRect second = across ? QRect(first.right() + 1, box.top(), box.width() - first.width(), box.height())
                                    : QRect(box.left(), first.bottom() + 1, box.width(), box.height() - first.height());
        box = holds(first) ? first : second;
    }
    at = box.topLeft();
    return true;
}

void cardsMouse(QWidget* bar, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons);

// Drags the card by its title bar as a user does; the distance it moved.
QPoint cardsDragCard(const QPoint& by)
{
    QFrame* card = cardsWindow();
    QWidget* bar = card ? card->findChild<QWidget*>(QStringLiteral("ObjectCardTitleBar")) : nullptr;
    if (!bar)
        return QPoint();
    const QPoint before = card->pos();
    const QPoint grip = bar->mapToGlobal(QPoint(5, 5));
    cardsMouse(bar, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    cardsMouse(bar, QEvent::MouseMove, grip + by, Qt::LeftButton);
    cardsMouse(bar, QEvent::MouseButtonRelease, grip + by, Qt::NoButton);
    return card->pos() - before;
}

// With the card open one click on a girder selects that girder.
bool cardsClickGirder()
{
    QPoint at;
    if (!cardsGirderPixel(at))
        return cardsFail(QStringLiteral("no girder shows in the view"));
    oriv::e2e::focusView();
    kvon::KvonView* view = oriv::e2e::activeView();
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    cardsFlow().note(QStringLiteral("clicked a girder at %1,%2").arg(at.x()).arg(at.y()));
    return true;
}

bool cardsOneClickGirder()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    std::vector<kvon::ClassFeatureID> selected;
    view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, selected);
    static int polls = 0;
    const bool girder = selected.size() == 1 && selected.front().classID == view->Db()->GetClassID(L"Girder");
    if (!girder || cardsLabel("gline_analysis_girder_r1").isEmpty() || cardsLabel("gline_analysis_girder_r1") == "--") {
        if (++polls < 60)
            return false;
        return cardsFail(QStringLiteral("one click selected %1 features, the first of class %2")
                             .arg(selected.size())
                             .arg(selected.empty() ? -1 : int(selected.front().classID)));
    }
    cardsFlow().note(QStringLiteral("one click selected girder %1, r1 %2")
                         .arg(selected.front().featureID)
                         .arg(cardsLabel("gline_analysis_girder_r1")));
    return true;
}

// What the card shows while a click beside the bridge picked something else.
bool cardsKeptBridge(const char* what)
{
    QFrame* card = cardsWindow();
    auto* trail = card ? card->findChild<QAbstractButton*>(QStringLiteral("navCurrent")) : nullptr;
    auto* factor = cardsControl<QLineEdit>("gline_analysis_permissible_factor");
    auto* button = cardsControl<QPushButton>("gline_analysis_state");
    if (!trail || !factor || !button)
        return false;
    static int polls = 0;
    const bool kept = trail->text() == QLatin1String("Mill Viaduct") && factor->text() == QLatin1String("0.95")
                      && button->text() == QLatin1String("Start Analysis")
                      && cardsLabel("gline_analysis_results_tx1") == QLatin1String("Analysis complete")
                      && cardsLabel("gline_analysis_results_tx2")
                             == QStringLiteral("%1 Girders analyzed").arg(cardsState().girders);
    if (!kept) {
        if (++polls < 40)
            return false;
        return cardsFail(QStringLiteral("after %1 the card reads '%2', factor '%3', '%4', '%5', '%6'")
                             .arg(QLatin1String(what), trail->text(), factor->text(), button->text(),
                                  cardsLabel("gline_analysis_results_tx1"), cardsLabel("gline_analysis_results_tx2")));
    }
    polls = 0;
    cardsFlow().note(QStringLiteral("kept after %1: %2, factor %3, %4").arg(QLatin1String(what), trail->text(),
                                                                          factor->text(), button->text()));
    return true;
}

// The selected girder's section says why it fails and which distribution
// factors the run applied.
bool cardsGirderReasons()
{
    const QString reasons = cardsLabel("gline_analysis_results_state");
    const QString factors = cardsLabel("gline_analysis_girder_df");
    auto* state = cardsControl<QLabel>("gline_analysis_results_state");
    if (cardsLabel("gline_analysis_girder_r1").isEmpty() || !state)
        return false;
    static const QRegularExpression shown(QStringLiteral("^moment \\d+\\.\\d{3}, shear \\d+\\.\\d{3} lanes per girder"));
    if (!state->isVisible() || !reasons.contains(QLatin1String("governs")) || !shown.match(factors).hasMatch())
        return cardsFail(QStringLiteral("the girder's section reads '%1', distribution factors '%2'").arg(reasons, factors));
    cardsState().shownBefore = factors;
    cardsFlow().note(QStringLiteral("girder reasons '%1'").arg(reasons.left(160)));
    cardsFlow().note(QStringLiteral("girder distribution factors %1").arg(factors));
    const QString cut = cardsCutControl(cardsWindow());
    if (!cut.isEmpty())
        return cardsFail(QStringLiteral("the girder's section shows cut: ") + cut);
    cardsWindow()->grab().save(QDir(cardsFlow().out).filePath(QStringLiteral("reasons.png")));
    return true;
}

// The click says what became of it: opened, or where the file lies.
bool cardsLogSaid()
{
    const QString said = cardsLabel("gline_analysis_results_open");
    auto* label = cardsControl<QLabel>("gline_analysis_results_open");
    if (said.isEmpty() || !label || !label->isVisible())
        return false;
    const QString path = said.section(QStringLiteral("It is at "), 1);
    if (!said.startsWith(QLatin1String("Opened ")) && !(path.endsWith(QLatin1String(".log")) && QFileInfo(path).isFile()))
        return cardsFail(QStringLiteral("View log said '%1'").arg(said));
    cardsFlow().note(QStringLiteral("view log said '%1'").arg(said));
    return true;
}

bool cardsTypeFactor(const QString& text)
{
    auto* edit = cardsControl<QLineEdit>("gline_analysis_permissible_factor");
    if (!edit || edit->isReadOnly())
        return false;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

std::vector<Step> cardsSteps()
{
    oriv::e2e::Flow& flow = cardsFlow();
    CardsState& s = cardsState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("the bridge's deck"), &cardsFindDeck});
    steps.push_back({QStringLiteral("fly to the bookmark Bridge"), &cardsFlyToBookmark});
    steps.push_back({QStringLiteral("at the bookmark"), &cardsAtBookmark});
    steps.push_back({QStringLiteral("the edit tool"), [] {
                         QString error;
                         const bool started = oriv::e2e::startEditTool(error);
                         return error.isEmpty() ? started : cardsFail(error);
                     }});
    steps.push_back({QStringLiteral("click the deck"), &cardsClickDeck});
    steps.push_back({QStringLiteral("the card shown"), &cardsCardShown});
    if (cardsSecondRun()) {
        steps.push_back({QStringLiteral("the card's place"), &cardsPlaced});
    } else if (cardsPhase("kill")) {
        steps.push_back({QStringLiteral("watch for the running analysis"), &cardsKillWhenRunning});
        steps.push_back({QStringLiteral("click Start Analysis"), &cardsStart});
        steps.push_back({QStringLiteral("killed while running"), [] { return false; }});
    } else if (cardsPhase("after-kill")) {
        steps.push_back({QStringLiteral("the unfinished run said"), &cardsUnfinishedShown});
        steps.push_back({QStringLiteral("watch the new run"), &cardsWatchJob});
        steps.push_back({QStringLiteral("click Start Analysis"), &cardsStart});
        steps.push_back({QStringLiteral("the new analysis complete"), &cardsNewRunComplete});
    } else {
        steps.push_back({QStringLiteral("the settings labelled"), &cardsSettingsLabelled});
        steps.push_back({QStringLiteral("type a job name"), &cardsTypeJobName});
        steps.push_back({QStringLiteral("one undo step"), &cardsUndoStep});
        steps.push_back({QStringLiteral("open the project card"), &cardsOpenProject});
        steps.push_back({QStringLiteral("type a company"), &cardsTypeCompany});
        steps.push_back({QStringLiteral("the company stored"), &cardsCompanyStored});
        steps.push_back({QStringLiteral("click Start Analysis"), &cardsStart});
        steps.push_back({QStringLiteral("the analysis complete"), &cardsComplete});
        steps.push_back({QStringLiteral("the girder lines"), &cardsGirderLinesShown});
        steps.push_back({QStringLiteral("select a girder"), &cardsSelectGirder});
        steps.push_back({QStringLiteral("the girder's ratios"), &cardsGirderShown});
        steps.push_back({QStringLiteral("the girder's object card"),
                         [] { return cardsObjectCard("GIRDER", "girder_card_girders", "girder card"); }});
        steps.push_back({QStringLiteral("type a negative offset"), [] {
                             return cardsTypeInto("GIRDER", "girder_card_start_offset", QStringLiteral("-1"));
                         }});
        steps.push_back({QStringLiteral("the negative offset refused"), [] {
                             return cardsRefused("GIRDER", "girder_card_start_offset", cardsState().shownBefore);
                         }});
        steps.push_back({QStringLiteral("type an offset"), [] {
                             return cardsTypeInto("GIRDER", "girder_card_start_offset", QStringLiteral("0.5"));
                         }});
        steps.push_back({QStringLiteral("the girder's edit step"), [] { return cardsEditStep("Edit girder"); }});
        steps.push_back({QStringLiteral("the girder's new offset"), [] {
                             return cardsFieldShows("GIRDER", "girder_card_start_offset", QStringLiteral("0.50 m"));
                         }});
        steps.push_back({QStringLiteral("undo the offset"), &cardsUndo});
        steps.push_back({QStringLiteral("the offset undone"), [] {
                             return cardsFieldShows("GIRDER", "girder_card_start_offset", cardsState().shownBefore);
                         }});
        steps.push_back({QStringLiteral("choose another shape"), &cardsChooseShape});
        steps.push_back({QStringLiteral("the shape's edit step"), [] { return cardsEditStep("Edit girder"); }});
        steps.push_back({QStringLiteral("the new shape stored and shown"), [] { return cardsShapeStored(1); }});
        // The bridge's results, shown with the bridge selected, are out of
        // date; the undo makes it the analysed bridge again.
        steps.push_back({QStringLiteral("select the bridge for its results"),
                         [] { return cardsSelectOne(L"Bridge", cardsState().firstBridge); }});
        steps.push_back({QStringLiteral("the results out of date"), [] { return cardsResultsRead("Analysis is out-of-date"); }});
        steps.push_back({QStringLiteral("no stale ratios drawn"), [] {
                             if (!cardsGirderLineLabels().isEmpty())
                                 return false;
                             cardsFlow().note(QStringLiteral("no ratios drawn while out of date"));
                             return true;
                         }});
        steps.push_back({QStringLiteral("undo the shape"), &cardsUndo});
        steps.push_back({QStringLiteral("the results current"), [] { return cardsResultsRead("Analysis complete"); }});
        steps.push_back({QStringLiteral("the ratios drawn again"), [] {
                             if (cardsGirderLineLabels().size() < cardsState().girders)
                                 return false;
                             cardsFlow().note(QStringLiteral("ratios drawn again %1").arg(cardsGirderLineLabels().size()));
                             return true;
                         }});
        steps.push_back({QStringLiteral("select the girder again"),
                         [] { return cardsSelectOne(L"Girder", cardsState().firstGirder); }});
        steps.push_back({QStringLiteral("the shape undone"), [] { return cardsShapeStored(0); }});
        steps.push_back({QStringLiteral("select a girder group"),
                         [] { return cardsSelectOne(L"GirderGroup", cardsState().firstGroup); }});
        steps.push_back({QStringLiteral("the group's object card"),
                         [] { return cardsObjectCard("GIRDER GROUP", "group_card_girders", "group card"); }});
        // Its trail leads up to the model's bridges; it shows both shapes.
        steps.push_back({QStringLiteral("the group's trail up to its bridge"), [] {
                             QFrame* card = cardsObjectWindow("GIRDER GROUP");
                             auto* parent = card ? card->findChild<QAbstractButton*>(QStringLiteral("navParent")) : nullptr;
                             QLineEdit* shape = cardsObjectField("GIRDER GROUP", "group_card_external_shape");
                             if (!parent || parent->text().isEmpty() || !shape || shape->text().isEmpty())
                                 return false;
                             cardsFlow().note(QStringLiteral("group card trail up to %1, external shape %2")
                                                  .arg(parent->text(), shape->text()));
                             return true;
                         }});
        steps.push_back({QStringLiteral("type 0 girders"),
                         [] { return cardsTypeInto("GIRDER GROUP", "group_card_girders", QStringLiteral("0")); }});
        steps.push_back({QStringLiteral("0 girders refused"),
                         [] { return cardsRefused("GIRDER GROUP", "group_card_girders", cardsState().shownBefore); }});
        steps.push_back({QStringLiteral("name the group"),
                         [] { return cardsTypeInto("GIRDER GROUP", "group_card_name", QStringLiteral("West span")); }});
        steps.push_back({QStringLiteral("the group's edit step"), [] { return cardsEditStep("Edit girder group"); }});
        steps.push_back({QStringLiteral("select the bridge"),
                         [] { return cardsSelectOne(L"Bridge", cardsState().firstBridge); }});
        steps.push_back({QStringLiteral("the bridge's object card"),
                         [] { return cardsObjectCard("BRIDGE", "bridge_card_spans", "bridge card"); }});
        steps.push_back({QStringLiteral("name the bridge"),
                         [] { return cardsTypeInto("BRIDGE", "bridge_card_name", QStringLiteral("Mill Viaduct")); }});
        steps.push_back({QStringLiteral("the bridge's edit step"), [] { return cardsEditStep("Edit bridge"); }});
        steps.push_back({QStringLiteral("the bridge's new name"), [] {
                             QLineEdit* edit = cardsObjectField("BRIDGE", "bridge_card_name");
                             QFrame* card = cardsObjectWindow("BRIDGE");
                             auto* trail = card ? card->findChild<QAbstractButton*>(QStringLiteral("navCurrent")) : nullptr;
                             static int polls = 0;
                             if (++polls == 100)
                                 cardsFlow().note(QStringLiteral("bridge card shows '%1', trail '%2'")
                                                      .arg(edit ? edit->text() : QStringLiteral("-"),
                                                           trail ? trail->text() : QStringLiteral("-")));
                             if (!edit || !trail || trail->text() != QLatin1String("Mill Viaduct"))
                                 return false;
                             cardsFlow().note(QStringLiteral("bridge named ") + edit->text());
                             return true;
                         }});
        // The bridge's parts as its panel edits them: a refused diaphragm
        // width keeps the stored one and tells the rule; a deck thickness is
        // one step, undone alone (the name stays).
        steps.push_back({QStringLiteral("type a diaphragm width of 0.05"), [] {
                             return cardsTypeInto("BRIDGE", "bridge_card_diaphragm_width", QStringLiteral("0.05"));
                         }});
        steps.push_back({QStringLiteral("the diaphragm width refused"), [] {
                             return cardsRefused("BRIDGE", "bridge_card_diaphragm_width", cardsState().shownBefore);
                         }});
        steps.push_back({QStringLiteral("type a deck thickness"), [] {
                             return cardsTypeInto("BRIDGE", "bridge_card_deck_thickness", QStringLiteral("0.31"));
                         }});
        steps.push_back({QStringLiteral("the new deck thickness"), [] {
                             return cardsFieldShows("BRIDGE", "bridge_card_deck_thickness", QStringLiteral("0.31 m"));
                         }});
        steps.push_back({QStringLiteral("the thickness's edit step"), [] { return cardsEditStep("Edit bridge"); }});
        steps.push_back({QStringLiteral("undo the thickness"), &cardsUndo});
        steps.push_back({QStringLiteral("the thickness undone, the name kept"), [] {
                             QLineEdit* name = cardsObjectField("BRIDGE", "bridge_card_name");
                             if (!name || name->text() != QLatin1String("Mill Viaduct"))
                                 return false;
                             return cardsFieldShows("BRIDGE", "bridge_card_deck_thickness", cardsState().shownBefore);
                         }});
        steps.push_back({QStringLiteral("drag the card and close it"), &cardsDragAndClose});
        // Closing the card hides the girder lines; the part's menu shows them again.
        steps.push_back({QStringLiteral("the girder lines gone"), [] {
                             if (!cardsGirderLineLabels().isEmpty() || cardsWindow())
                                 return false;
                             cardsFlow().note(QStringLiteral("girder lines hidden with the card"));
                             return true;
                         }});
        steps.push_back({QStringLiteral("right-click the deck"), [&s] {
                             oriv::e2e::clickViewLater(cardsPixel(s.deckMid), Qt::RightButton);
                             return true;
                         }});
        steps.push_back({QStringLiteral("choose Show Girder-Line Results"), [] {
                             return oriv::e2e::chooseMenuItemNoted(cardsFlow(), QStringLiteral("Show Girder-Line Results"));
                         }});
        // The renamed bridge's run is out of date: its lines come back
        // without the old ratios.
        steps.push_back({QStringLiteral("the girder lines shown again"), [] {
                             static int polls = 0;
                             if (++polls < 20)
                                 return false;
                             if (!cardsGirderLineLabels().isEmpty())
                                 return cardsFail(QStringLiteral("the out-of-date run's ratios are drawn: %1 labels")
                                                      .arg(cardsGirderLineLabels().size()));
                             cardsFlow().note(QStringLiteral("girder lines again without stale ratios, card %1")
                                                  .arg(cardsWindow() ? "shown" : "closed"));
                             return true;
                         }});
        // The renamed bridge's results are out of date; a new run replaces them.
        steps.push_back(oriv::e2e::triggerStep("action_Bridge_LineGirderAnalysis"));
        steps.push_back({QStringLiteral("the card shown again"), &cardsCardShown});
        steps.push_back({QStringLiteral("the renamed bridge's results out of date"),
                         [] { return cardsResultsRead("Analysis is out-of-date"); }});
        // Until the run ends the card reads the results it had: the program
        // must not close under the run.
        steps.push_back({QStringLiteral("watch the new run"), &cardsWatchJob});
        steps.push_back({QStringLiteral("click Start Analysis again"), &cardsStart});
        steps.push_back({QStringLiteral("the new analysis complete"), &cardsNewRunComplete});
        steps.push_back({QStringLiteral("the new labels under the cards"), [] {
                             return cardsGirderLineLabels().size() >= cardsState().girders
                                    && cardsLabelsUnderCards("after a new run");
                         }});
        // With the card open, one click on a girder takes it. The card is
        // dragged aside from the girders it stands over, then back.
        steps.push_back({QStringLiteral("drag the card aside"), [] {
                             cardsState().movedTo = cardsDragCard(QPoint(-1000, 0));
                             cardsFlow().note(QStringLiteral("card dragged aside by %1").arg(cardsState().movedTo.x()));
                             return true;
                         }});
        steps.push_back({QStringLiteral("click a girder once"), &cardsClickGirder});
        steps.push_back({QStringLiteral("the girder selected by one click"), &cardsOneClickGirder});
        // A click beside the bridge picks the road, or nothing: the card
        // stays on the bridge with its values.
        steps.push_back({QStringLiteral("pick the road beside"), [] {
                             const int64_t road = int64_t(
                                 oriv::e2e::modelFileValue(cardsModelFile(), "SELECT min(\"ID\") FROM \"Road\"").value_or(-1));
                             return road > 0 ? cardsSelectOne(L"Road", road) : cardsFail(QStringLiteral("no road"));
                         }});
        steps.push_back({QStringLiteral("the card kept on the road"), [] { return cardsKeptBridge("picking the road"); }});
        steps.push_back({QStringLiteral("click nothing"), [] {
                             oriv::e2e::activeView()->Document()->GetSelectionSet()->clear();
                             return true;
                         }});
        steps.push_back({QStringLiteral("the card kept on nothing"), [] { return cardsKeptBridge("picking nothing"); }});
        // The bridge picked and let go again: its run is still counted.
        steps.push_back({QStringLiteral("pick the bridge"), [] { return cardsSelectOne(L"Bridge", cardsState().firstBridge); }});
        steps.push_back({QStringLiteral("the card on the bridge"), [] { return cardsKeptBridge("picking the bridge"); }});
        steps.push_back({QStringLiteral("click nothing after the bridge"), [] {
                             oriv::e2e::activeView()->Document()->GetSelectionSet()->clear();
                             return true;
                         }});
        steps.push_back({QStringLiteral("the card kept after the bridge"),
                         [] { return cardsKeptBridge("letting go of the bridge"); }});
        // Back where it stood, now that it shows the bridge's results again.
        steps.push_back({QStringLiteral("drag the card back"), [] {
                             const QPoint back = -cardsState().movedTo;
                             const QPoint went = cardsDragCard(back);
                             return went == back
                                    || cardsFail(QStringLiteral("the card went %1,%2 back, not %3,%4: at %5,%6")
                                                     .arg(went.x()).arg(went.y()).arg(back.x()).arg(back.y())
                                                     .arg(cardsWindow() ? cardsWindow()->x() : -1)
                                                     .arg(cardsWindow() ? cardsWindow()->y() : -1));
                         }});
        // The girder's section says why it fails; its log is opened or found.
        steps.push_back({QStringLiteral("select the girder for its reasons"),
                         [] { return cardsSelectOne(L"Girder", cardsState().firstGirder); }});
        steps.push_back({QStringLiteral("the girder's reasons"), &cardsGirderReasons});
        steps.push_back({QStringLiteral("click View log"), [] { return cardsClickButton("gline_analysis_results_log"); }});
        steps.push_back({QStringLiteral("View log says what it did"), &cardsLogSaid});
        // A run with one girder selected analyses its line only, and says so.
        steps.push_back({QStringLiteral("type a factor of 0.80"), [] { return cardsTypeFactor(QStringLiteral("0.80")); }});
        steps.push_back({QStringLiteral("the factor stored"), [] {
                             auto* edit = cardsControl<QLineEdit>("gline_analysis_permissible_factor");
                             return edit && edit->text() == QLatin1String("0.80")
                                    && oriv::e2e::undoText().contains(QLatin1String("Edit Line Girder Analysis settings"));
                         }});
        steps.push_back({QStringLiteral("watch the girder's run"), &cardsWatchJob});
        steps.push_back({QStringLiteral("start the girder's run"), &cardsStart});
        steps.push_back({QStringLiteral("the girder's run complete"), [] {
                             if (!cardsStatusAgrees())
                                 return false;
                             if (cardsJobState() == kvon::BridgeAnalysisStateFailed)
                                 return cardsFail(QStringLiteral("the girder's run failed"));
                             return cardsJobState() == kvon::BridgeAnalysisStateComplete
                                    && !cardsLabel("gline_analysis_girder_df").isEmpty()
                                    && cardsLabel("gline_analysis_girder_r1") != QLatin1String("--");
                         }});
        steps.push_back({QStringLiteral("the same distribution factors at 0.80"), [] {
                             const QString factors = cardsLabel("gline_analysis_girder_df");
                             cardsFlow().note(QStringLiteral("distribution factors at 0.80 %1").arg(factors));
                             return factors == cardsState().shownBefore
                                    || cardsFail(QStringLiteral("the factor changed the distribution factors: %1 -> %2")
                                                     .arg(cardsState().shownBefore, factors));
                         }});
        steps.push_back({QStringLiteral("select the bridge for the run's lines"),
                         [] { return cardsSelectOne(L"Bridge", cardsState().firstBridge); }});
        steps.push_back({QStringLiteral("the run says which line"), [] {
                             const QString which = cardsLabel("gline_analysis_results_tx4");
                             if (!which.startsWith(QLatin1String("Only girder line")))
                                 return false;
                             const QString cut = cardsCutControl(cardsWindow());
                             if (!cut.isEmpty())
                                 return cardsFail(QStringLiteral("the partial run's results show cut: ") + cut);
                             cardsFlow().note(QStringLiteral("partial run %1 / %2").arg(cardsLabel("gline_analysis_results_tx2"), which));
                             cardsWindow()->grab().save(QDir(cardsFlow().out).filePath(QStringLiteral("partial.png")));
                             return true;
                         }});
    }
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("analysis cards flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = cardsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_CARDS_MODEL", "ORIV_E2E_CARDS_OUT"))
        return 0;
    flow.logName = QStringLiteral("analysis cards flow");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = cardsSteps();
    flow.timeoutDetail = [] {
        kvon::KvonView* view = oriv::e2e::activeView();
        const auto selection = view && view->Document() ? view->Document()->GetSelectionSet() : nullptr;
        return QStringLiteral("undo '%1' status '%2' results '%3' selected %4 edit tool %5")
            .arg(oriv::e2e::undoText(), cardsLabel("gline_analysis_status"), cardsLabel("gline_analysis_results_tx1"))
            .arg(selection ? int(selection->queryCount()) : -1)
            .arg(oriv::e2e::currentEditTool() != nullptr);
    };
    flow.start(50);
    return 0;
}
