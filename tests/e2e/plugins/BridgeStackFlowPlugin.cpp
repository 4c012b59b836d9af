// A plug-in for the bridge-stack end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Village"
// from its tile, flies to its bookmark "Bridge" with the bookmarks dropdown
// and clicks the deck where the view draws it: the bridge is selected and
// the property stack shows the bridge's panel with its name. A diaphragm
// width of 0.05 m typed into its row is refused (the reason is shown, the
// row reads 0 again and the piers' rows are unchanged); a deck thickness of 0.35 m is stored in
// the deck's row as one undo step "Edit bridge", and one Undo puts 0.3 back.
// With the girder-line card open the bridge's own card stands beside the
// panel: 0.25 m typed as deck thickness, "Deck and girders" chosen and 3
// typed as the number of piers lays out three piers over the same deck and
// continuity, and the panel and the card both show them; one Undo gives back
// two piers with the same values; the same typed in the card shows in the
// panel too (and two more Undos the first values).
// The navigate bar lists the bridge's road and the bridge. A click on the
// first pier selects it and shows its panel: an offset of 69 m is refused
// with the pier rule's words and the row reads 35 m again; "Pier 2" chosen
// in the navigate bar selects the second pier, whose Dimensions card shows
// its stored cap width, refuses -1 m and stores 2.5 m more as one undo step
// "Edit pier" that one Undo takes back. A click on the deck then
// selects the deck and shows its panel with its haunches on and 0 m high:
// 0.1 m typed there is one undo step "Edit deck" that puts the haunch
// heights in the deck's row and its two slices and lowers the girders and shortens the piers
// by 0.1 m (before it, the panel's "Slice 1" chosen and 20 % typed moves the
// first slice, kept in the extension database under the bridge's new record, one step undone;
// then 0.45 m typed as slice 1's thickness is the slice's own, the
// deck's unchanged, and the extension database keeps it under the bridge's new record, one step
// undone); one Undo gives back the deck, girder, bearing and pier rows
// byte for byte. The deck's Component card's "Slab 250 mm" lays the bridge out again with a deck
// 0.25 m thick, one step undone. A click under the deck's edge on a girder selects it and
// shows its panel with its quantities (computed with "Recompute" when they are
// out of date): a start offset of 0.5 m is one undo step "Edit girder"
// stored in the girder's row, the navigate bar leads to its girder group,
// and one Undo takes the offset back out of the row. A click on the first pier's footing beside the column
// selects the foundation and shows its panel: a skew of 95° is refused with
// the rule's words, a height above ground of -1 m is one undo step "Edit
// foundation" that lowers the footing and lengthens the pier's column, and
// one Undo gives back the foundation and pier rows byte for byte.
// It writes status.txt in ORIV_E2E_BRIDGESTACK_OUT ("deck", "stack",
// "refused", "thickness", "navigation", "undone", "pier", "offset",
// "cap width", "slice", "haunch", "girder", "foundation" lines, then "ok <text>" or "failed <text>") and stack.png,
// refused.png, deck.png, footing.png.

#include "E2eBookmark.h"
#include "E2eBridgeRecord.h"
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

#include <UIPlatform/API/Qt/LabeledLinkButtonQWidget.h>
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Widget/NavigateBarWidgetImp.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& bsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct BsState {
    oriv::e2e::SceneSettled settled, settledAtMark;
    int64_t pier = -1, secondPier = -1;
    Vec3d pierMid;
    std::unique_ptr<kvon::BookmarksDropdown> dropdown;
    int64_t deck = -1;
    Vec3d deckMid;
    QString piersBefore;
    int clicks = 0;
    QElapsedTimer lastClick;
    double sliceOffsetBefore = 0.0, sliceShownBefore = 0.0;
    double deckThicknessBefore = NAN;
    QString recordBefore;
    QElapsedTimer typed;
    QString partsBefore;
    QString sizeBefore;
    // Points on the first span's girders a click under the deck can reach.
    double capWidthBefore = NAN;
    std::vector<std::pair<int64_t, Vec3d>> girderSpots;
    size_t girderSpot = 0;
    int64_t girder = -1;
    // The girder's row before a new size laid it out anew in a new one.
    int64_t girderBeforeSize = -1;
    int clicksAgain = 0;
    bool recomputed = false;
    double pierHeightsBefore = 0.0;
    int64_t foundation = -1;
    Vec3d footingTop, footingAlong, footingLeft, footingAside;
    int notches = 0;
    QString footingsBefore;
    double firstPierHeight = 0.0;
    int64_t bridge = -1;
    QElapsedTimer agreeing;
    QString continuityBefore;
};

BsState& bsState()
{
    static BsState state;
    return state;
}

bool bsFail(const QString& message)
{
    bsFlow().finish(false, message);
    return false;
}

QString bsFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

std::optional<double> bsThicknessInFile()
{
    return oriv::e2e::modelFileValue(bsFile(), "SELECT \"Thickness\" FROM \"Deck\" WHERE \"ID\" = ?", bsState().deck);
}

QString bsPiersInFile()
{
    QString all;
    oriv::e2e::modelFileRow(bsFile(), "SELECT group_concat(\"Definition\", '|') FROM \"Pier\"", std::nullopt,
                            [&all](sqlite3_stmt* row) {
                                all = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
                            });
    return all;
}

// Every stored byte of those tables' rows, row by row in id order.
QString bsRowsInFile(std::initializer_list<const char*> tables)
{
    QString all;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(bsFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        for (const char* table : tables) {
            sqlite3_stmt* stmt = nullptr;
            const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY \"ID\"";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                all += QStringLiteral("[no %1]").arg(QString::fromUtf8(table));
                continue;
            }
            all += QString::fromUtf8(table) + QLatin1Char(':');
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                    all += QString::fromLatin1(QByteArray(bytes ? bytes : "", sqlite3_column_bytes(stmt, c)).toHex());
                    all += QLatin1Char(sqlite3_column_type(stmt, c) == SQLITE_NULL ? '~' : ',');
                }
                all += QLatin1Char('\n');
            }
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return all;
}

QString bsPartsInFile()
{
    return bsRowsInFile({"Deck", "Girder", "Bearing", "Pier"});
}

QString bsFootingsInFile()
{
    return bsRowsInFile({"PierFoundation", "Pier"});
}

double bsPierHeightsInFile()
{
    return oriv::e2e::modelFileValue(bsFile(), "SELECT sum(\"Height\") FROM \"Pier\"").value_or(NAN);
}

bool bsFindDeck()
{
    BsState& s = bsState();
    s.deck = int64_t(oriv::e2e::modelFileValue(bsFile(), "SELECT min(\"ID\") FROM \"Deck\"").value_or(-1));
    std::vector<Vec3d> line;
    if (s.deck < 0 || !oriv::e2e::fileOutline(bsFile(), QStringLiteral("Deck"), s.deck, line) || line.empty())
        return bsFail(QStringLiteral("the sample has no bridge deck"));
    s.deckMid = line[line.size() / 2];
    s.piersBefore = bsPiersInFile();
    bsFlow().note(QStringLiteral("opened ") + bsFile());
    s.pier = int64_t(oriv::e2e::modelFileValue(bsFile(), "SELECT min(\"ID\") FROM \"Pier\"").value_or(-1));
    s.secondPier = int64_t(oriv::e2e::modelFileValue(bsFile(), "SELECT max(\"ID\") FROM \"Pier\"").value_or(-1));
    const auto height =
        oriv::e2e::modelFileValue(bsFile(), "SELECT \"Height\" FROM \"Pier\" WHERE \"ID\" = ?", s.pier);
    std::vector<Vec3d> cap;
    if (!height || !oriv::e2e::fileOutline(bsFile(), QStringLiteral("Pier"), s.pier, cap) || cap.empty())
        return bsFail(QStringLiteral("the sample's bridge has no pier"));
    // The column halfway down, under its 2 m cap.
    s.pierMid = Vec3d(cap[0].x, cap[0].y, cap[0].z - 2.0 - *height / 2);
    bsFlow().note(QStringLiteral("deck %1 thickness %2").arg(s.deck).arg(bsThicknessInFile().value_or(-1)));
    return true;
}

QPoint bsPixel(const Vec3d& world)
{
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::floor(screen.x)), int(std::floor(screen.y)));
}

bool bsClickAt(const Vec3d& world)
{
    oriv::e2e::focusView();
    const QPoint at = bsPixel(world);
    QTest::mouseMove(oriv::e2e::activeView(), at);
    QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool bsClickDeck()
{
    oriv::e2e::focusView();
    const QPoint at = bsPixel(bsState().deckMid);
    QTest::mouseMove(oriv::e2e::activeView(), at);
    QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, at);
    bsState().clicks++;
    bsState().lastClick.start();
    return true;
}

// The first click on a part selects its bridge.
bool bsBridgeSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    if (selection->queryCount() == 0) {
        // A click into a window that is not active only activates it.
        if (bsState().lastClick.elapsed() > 1500 && bsState().clicks < 5) {
            view->window()->activateWindow();
            bsClickDeck();
        }
        return false;
    }
    const kvon::ClassFeatureID only = selection->getOnlySelectedItem();
    if (!only.isValid() || view->Db()->GetClassType(only.classID) != kvon::ClassType_Bridge)
        return bsFail(QStringLiteral("the click on the deck selected %1/%2, not the bridge")
                          .arg(only.classID)
                          .arg(only.featureID));
    return true;
}

// What the stack's visible dropdown of that title shows; empty without one.
QString bsChoice(const char* title)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return QString();
    for (auto* dropdown : column->findChildren<kvon::LabeledDropdownQWidget*>())
        if (QString::fromStdString(dropdown->getTitle()) == QLatin1String(title) && dropdown->isVisibleTo(column))
            return dropdown->selectedItemLabel()->text();
    return QString();
}

bool bsStackShowsBridge()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    const QString name = oriv::e2e::stackShown(QStringLiteral("Name"));
    const QString thickness = oriv::e2e::stackShown(QStringLiteral("Deck thickness (m)"));
    if (title != QLatin1String("Bridge") || name.isEmpty() || thickness.isEmpty())
        return false;
    const QString type = bsChoice("Bridge type"), standard = bsChoice("Design standard");
    if (type.isEmpty() || standard.isEmpty())
        return false;
    bsFlow().note(QStringLiteral("stack %1: %2, %3, %4, deck thickness %5, diaphragm %6")
                      .arg(title, name, type, standard, thickness,
                           oriv::e2e::stackShown(QStringLiteral("Diaphragm width (m)"))));
    const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
    frame.save(QDir(bsFlow().out).filePath(QStringLiteral("stack.png")));
    return true;
}

bool bsType(const char* row, const char* text)
{
    if (!oriv::e2e::typeIntoRow(QString::fromUtf8(row), QString::fromUtf8(text)))
        return bsFail(QStringLiteral("the stack has no row '%1'").arg(QString::fromUtf8(row)));
    bsState().typed.start();
    return true;
}

double bsRowNumber(const char* title)
{
    auto* row = oriv::e2e::stackRow(QString::fromUtf8(title));
    bool ok = false;
    const double value = row ? row->valueEditor()->text().toDouble(&ok) : 0.0;
    return ok ? value : std::nan("");
}

// The text of a visible tip or label that holds `part`; empty without one.
QString bsShownText(const QString& part)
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

bool bsRefused()
{
    // The row reads the model's value again in a later turn.
    if (bsState().typed.elapsed() < 500 || bsRowNumber("Diaphragm width (m)") != 0.0)
        return false;
    if (bsPiersInFile() != bsState().piersBefore)
        return bsFail(QStringLiteral("a refused diaphragm width changed the piers"));
    QImage frame;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QMainWindow"))
            frame = top->grab().toImage();
    frame.save(QDir(bsFlow().out).filePath(QStringLiteral("refused.png")));
    bsFlow().note(QStringLiteral("refused 0.05, the row reads %1, undo '%2', shown '%3'")
                      .arg(bsRowNumber("Diaphragm width (m)"))
                      .arg(oriv::e2e::undoText())
                      .arg(bsShownText(QStringLiteral("Enter 0 or a width"))));
    return true;
}

bool bsThicknessStored()
{
    const std::optional<double> stored = bsThicknessInFile();
    if (!stored || std::abs(*stored - 0.35) > 1e-9 || oriv::e2e::undoText() != QLatin1String("Undo: Edit bridge"))
        return false;
    bsFlow().note(QStringLiteral("thickness in the file %1, '%2'").arg(*stored).arg(oriv::e2e::undoText()));
    return true;
}

bool bsNavigation()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const kvon::Dom items = stack ? stack->navigationItems()->getValue() : kvon::Dom();
    if (!items.isArray() || items.size() < 2)
        return false;
    QStringList labels;
    for (size_t i = 0; i < items.size(); ++i)
        labels << QString::fromStdString(items[i]["text"].asString());
    bsFlow().note(QStringLiteral("navigation %1").arg(labels.join(QStringLiteral(", "))));
    return true;
}

bool bsUndone()
{
    const std::optional<double> stored = bsThicknessInFile();
    if (!stored || std::abs(*stored - 0.3) > 1e-9)
        return false;
    bsFlow().note(QStringLiteral("undone thickness %1, row %2").arg(*stored).arg(bsRowNumber("Deck thickness (m)")));
    return true;
}

// The only selected feature, when it is that pier.
bool bsPierSelected(int64_t pier)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    return only.isValid() && only == kvon::ClassFeatureID(view->Db()->GetClassID(L"Pier"), pier);
}

bool bsStackShowsPier(const char* name)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    const QString shown = oriv::e2e::stackShown(QStringLiteral("Name"));
    if (title != QLatin1String("Pier") || shown != QLatin1String(name))
        return false;
    bsFlow().note(QStringLiteral("pier stack %1, offset %2").arg(shown, oriv::e2e::stackShown(QStringLiteral("Offset (m)"))));
    return true;
}

bool bsOffsetRefused()
{
    if (bsState().typed.elapsed() < 500 || bsRowNumber("Offset (m)") != 35.0)
        return false;
    if (bsPiersInFile() != bsState().piersBefore)
        return bsFail(QStringLiteral("a refused pier offset changed the piers"));
    bsFlow().note(QStringLiteral("offset refused, the row reads %1, shown '%2'")
                      .arg(bsRowNumber("Offset (m)"))
                      .arg(bsShownText(QStringLiteral("A pier must stay"))));
    return true;
}

double bsCapWidthInFile(int64_t pier)
{
    return oriv::e2e::modelFileValue(bsFile(), "SELECT \"CapWidth\" FROM \"Pier\" WHERE \"ID\" = ?", pier)
        .value_or(NAN);
}

// The pier's Dimensions card shows its stored cap width.
bool bsCapWidthShown()
{
    BsState& s = bsState();
    s.capWidthBefore = bsCapWidthInFile(s.secondPier);
    const double shown = bsRowNumber("Cap width");
    if (std::isnan(shown))
        return false;
    if (std::isnan(s.capWidthBefore) || std::abs(shown - s.capWidthBefore) > 1e-3)
        return bsFail(QStringLiteral("the Dimensions card shows cap width %1, the pier stores %2")
                          .arg(shown)
                          .arg(s.capWidthBefore));
    bsFlow().note(QStringLiteral("cap width shown %1").arg(shown));
    return true;
}

bool bsCapWidthRefused()
{
    BsState& s = bsState();
    if (s.typed.elapsed() < 500 || std::abs(bsRowNumber("Cap width") - s.capWidthBefore) > 1e-3)
        return false;
    if (bsCapWidthInFile(s.secondPier) != s.capWidthBefore)
        return bsFail(QStringLiteral("a refused cap width changed the pier"));
    bsFlow().note(QStringLiteral("cap width -1 refused, the row reads %1").arg(bsRowNumber("Cap width")));
    return true;
}

bool bsCapWidthIs(double expected, bool undone)
{
    const double stored = bsCapWidthInFile(bsState().secondPier);
    if (std::isnan(stored) || std::abs(stored - expected) > 1e-9)
        return false;
    if (!undone && oriv::e2e::undoText() != QLatin1String("Undo: Edit pier"))
        return false;
    bsFlow().note(QStringLiteral("cap width %1 %2, row %3, '%4'")
                      .arg(undone ? QStringLiteral("undone") : QStringLiteral("stored"))
                      .arg(stored)
                      .arg(bsRowNumber("Cap width"))
                      .arg(oriv::e2e::undoText()));
    return true;
}

// The navigate bar's list of siblings (or of parents) opened and its row chosen.
bool bsNavigateTo(const char* key, bool parents = false)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    // The bar's class has no meta-object of its own: found by its C++ type.
    kvon::NavigateBarWidgetImp* bar = nullptr;
    for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>())
        if (auto* found = dynamic_cast<kvon::NavigateBarWidgetImp*>(child); found && !bar)
            bar = found;
    if (!bar)
        return bsFail(QStringLiteral("the stack has no navigate bar"));
    QTest::mouseClick(parents ? bar->leftDropdownButton() : bar->rightDropdownButton(), Qt::LeftButton);
    const auto row = (parents ? bar->leftDropdown() : bar->rightDropdown())->getRow(key);
    if (!row || !row->getQWidget())
        return bsFail(QStringLiteral("the navigate bar has no row %1").arg(QString::fromUtf8(key)));
    QTest::mousePress(row->getQWidget(), Qt::LeftButton);
    return true;
}

// The only selected feature, when it is a deck.
bool bsDeckSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    if (!only.isValid() || view->Db()->GetClassType(only.classID) != kvon::ClassType_Deck)
        return false;
    bsState().partsBefore = bsPartsInFile();
    bsState().pierHeightsBefore = bsPierHeightsInFile();
    return true;
}

bool bsStackShowsDeck()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    const QString haunches = oriv::e2e::stackShown(QStringLiteral("Deck haunches"));
    const double height = bsRowNumber("Nominal haunch height (m)");
    if (title != QLatin1String("Deck") || std::isnan(height))
        return false;
    if (height != 0.0)
        return bsFail(QStringLiteral("the deck's haunches are %1 m high, not 0").arg(height));
    const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
    frame.save(QDir(bsFlow().out).filePath(QStringLiteral("deck.png")));
    bsFlow().note(QStringLiteral("deck stack %1, haunches '%2', height %3")
                      .arg(oriv::e2e::stackShown(QStringLiteral("Name")), haunches)
                      .arg(height));
    return true;
}

bool bsHaunchStored()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit deck"))
        return false;
    const QString definition = oriv::e2e::modelFileText(bsFile(), "SELECT \"Definition\" FROM \"Deck\"").value_or(QString());
    const kvon::Dom deck = kvon::Dom::FromJson(definition.toStdString());
    // The haunch keys at 0.1 among these values; -1 when one holds another.
    const auto haunchKeys = [](const kvon::Dom& values) {
        int keys = 0;
        for (const kvon::Dom::Member& member : values.objects())
            if (QString::fromStdString(member.first).endsWith(QLatin1String("HaunchHeight"))) {
                if (std::abs(member.second.asDouble(0) - 0.1) > 1e-9)
                    return -1;
                ++keys;
            }
        return keys;
    };
    const int keys = haunchKeys(deck["parametricValues"]);
    // The sample's deck is sliced at its two piers; both slices follow it.
    const kvon::Dom& slices = deck["slices"];
    if (slices.size() != 2)
        return bsFail(QStringLiteral("the deck keeps %1 slices, not 2").arg(slices.size()));
    for (const kvon::Dom& slice : slices.array())
        if (haunchKeys(slice["parametricValues"]) != 10)
            return bsFail(QStringLiteral("a slice keeps %1 haunch keys at 0.1, not 10")
                              .arg(haunchKeys(slice["parametricValues"])));
    const double shorter = bsState().pierHeightsBefore - bsPierHeightsInFile();
    const auto piers = oriv::e2e::modelFileValue(bsFile(), "SELECT count(*) FROM \"Pier\"").value_or(0);
    if (keys != 10 || std::abs(shorter - 0.1 * piers) > 1e-6)
        return bsFail(QStringLiteral("%1 haunch keys, the piers %2 m shorter in all").arg(keys).arg(shorter));
    bsFlow().note(QStringLiteral("haunch 0.1 in %1 keys of the deck and of its two slices, %2 piers 0.1 m shorter, '%3'")
                      .arg(keys)
                      .arg(piers)
                      .arg(oriv::e2e::undoText()));
    return true;
}

// The undo took back the deck the panel showed: with nothing selected the
// stack shows no panel of a row that is gone.
bool bsNoPanelOfAGoneRow()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    if (only.isValid()) {
        bsFlow().note(QStringLiteral("haunch undone, selected %1/%2").arg(only.classID).arg(only.featureID));
        return true;
    }
    if (oriv::e2e::stackRow(QStringLiteral("Name")))
        return false;
    bsFlow().note(QStringLiteral("haunch undone, nothing selected and no panel shown"));
    return true;
}

// The deck, girder, bearing and pier rows as they were before the step
// that `what` names, noted so.
bool bsPartsUndone(const char* what)
{
    if (bsPartsInFile() != bsState().partsBefore)
        return false;
    bsFlow().note(QStringLiteral("%1 undone: the deck, girder, bearing and pier rows as before").arg(QLatin1String(what)));
    return true;
}

// The stack's chooser of that title opened (the deck panel's slices, a
// part's size), and the row of that text clicked.
bool bsOpenChooser(const char* title)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return false;
    for (auto* dropdown : column->findChildren<kvon::LabeledDropdownQWidget*>())
        if (QString::fromStdString(dropdown->getTitle()) == QLatin1String(title) && dropdown->isVisibleTo(column)
            && dropdown->getEditable()) {
            QTest::mouseClick(static_cast<QWidget*>(dropdown->dropdownButton()), Qt::LeftButton);
            return true;
        }
    return false;
}

bool bsChooseSlice(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::DropdownRowQWidget*>())
            if (row->isVisible() && row->width() > 0)
                for (auto* label : row->findChildren<QLabel*>())
                    if (label->text() == text) {
                        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
                        return true;
                    }
    return false;
}

// The first slice's offset as the deck row keeps it (metres from the deck's
// start); NaN without it.
double bsFirstSliceOffsetInFile()
{
    const QString definition = oriv::e2e::modelFileText(bsFile(), "SELECT \"Definition\" FROM \"Deck\"").value_or(QString());
    const kvon::Dom deck = kvon::Dom::FromJson(definition.toStdString());
    const kvon::Dom& slices = deck["slices"];
    return slices.size() == 2 && slices[0]["offset"].isNumber() ? slices[0]["offset"].asDouble(0) : std::nan("");
}

// The deck's bridge's current record GUID as its row keeps it.
QString bsRecordInFile()
{
    return oriv::e2e::modelFileText(bsFile(),
                                    "SELECT \"RecordGuid\" FROM \"Bridge\" WHERE \"Guid\" = "
                                    "(SELECT \"ParentGuid\" FROM \"Deck\" WHERE \"ID\" = ?)",
                                    bsState().deck)
        .value_or(QString());
}

kvon::Dom bsFirstSliceInFile()
{
    const QString definition = oriv::e2e::modelFileText(bsFile(), "SELECT \"Definition\" FROM \"Deck\"").value_or(QString());
    return kvon::Dom::FromJson(definition.toStdString())["slices"][0];
}

// The first slice stands at the first pier, 35 m along the bridge: the row
// shows its percent of the bridge's length; 20 % typed moves it there.
bool bsSliceShown()
{
    const double shown = bsRowNumber("Slice offset (%)");
    if (!std::isfinite(shown) || shown <= 0.0 || shown >= 100.0)
        return false;
    bsState().sliceOffsetBefore = bsFirstSliceOffsetInFile();
    bsState().sliceShownBefore = shown;
    bsState().recordBefore = bsRecordInFile();
    bsFlow().note(QStringLiteral("slice 1 shown at %1 %, %2 m in the file").arg(shown).arg(bsState().sliceOffsetBefore));
    return true;
}

bool bsSliceMoved()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit deck"))
        return false;
    const double moved = bsFirstSliceOffsetInFile();
    const double length = bsState().sliceOffsetBefore * 100.0 / bsState().sliceShownBefore;
    if (!std::isfinite(moved) || std::abs(moved - 0.2 * length) > 1e-6)
        return bsFail(QStringLiteral("the slice keeps %1 m, not 20 % of %2 m").arg(moved).arg(length));
    // The moved slice is kept under the bridge's new record at its new place.
    const QString record = bsRecordInFile();
    double offset = NAN;
    const QString stored =
        oriv::e2e::storedSlice(QString::fromStdString(bsFirstSliceInFile()["guid"].asString()), record, offset);
    if (record.isEmpty() || record == bsState().recordBefore || stored.isEmpty() || std::abs(offset - moved) > 1e-6)
        return bsFail(QStringLiteral("the moved slice is kept at %1 m under the %2 record")
                          .arg(offset)
                          .arg(record == bsState().recordBefore ? QStringLiteral("old") : QStringLiteral("new")));
    bsFlow().note(QStringLiteral("slice moved to %1 m, stored at %2 m under a new record, '%3'")
                      .arg(moved, 0, 'f', 3)
                      .arg(offset, 0, 'f', 3)
                      .arg(oriv::e2e::undoText()));
    return true;
}

bool bsSliceUndone()
{
    if (bsPartsInFile() != bsState().partsBefore || bsRecordInFile() != bsState().recordBefore)
        return false;
    bsFlow().note(QStringLiteral("slice undone: the deck row and the bridge's record as before"));
    return true;
}

// Slice 1 chosen again, its Dimensions card shows the deck's thickness.
bool bsSliceThicknessShown()
{
    BsState& s = bsState();
    const double shown = bsRowNumber("Thickness");
    s.deckThicknessBefore = bsThicknessInFile().value_or(NAN);
    s.recordBefore = bsRecordInFile();
    if (std::isnan(shown) || std::isnan(s.deckThicknessBefore) || s.recordBefore.isEmpty())
        return false;
    if (std::abs(shown - s.deckThicknessBefore) > 1e-3)
        return bsFail(QStringLiteral("slice 1 shows thickness %1, the deck keeps %2").arg(shown).arg(s.deckThicknessBefore));
    s.partsBefore = bsPartsInFile();
    return true;
}

// 0.45 m typed with slice 1 chosen is the slice's own, one step "Edit deck":
// the deck keeps its thickness, the bridge a new record under which the
// extension database keeps the slice's values and its place (35 m).
bool bsSliceThicknessStored()
{
    BsState& s = bsState();
    const kvon::Dom slice = bsFirstSliceInFile();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit deck")
        || std::abs(slice["parametricValues"]["Thickness"].asDouble(0) - 0.45) > 1e-9)
        return false;
    const QString record = bsRecordInFile();
    double offset = NAN;
    const QString stored = oriv::e2e::storedSlice(QString::fromStdString(slice["guid"].asString()), record, offset);
    if (bsThicknessInFile().value_or(NAN) != s.deckThicknessBefore || record == s.recordBefore)
        return bsFail(QStringLiteral("the deck's thickness is %1 (was %2), its record %3")
                          .arg(bsThicknessInFile().value_or(NAN))
                          .arg(s.deckThicknessBefore)
                          .arg(record == s.recordBefore ? QStringLiteral("unchanged") : QStringLiteral("new")));
    if (!stored.contains(QLatin1String("Thickness")) || std::abs(offset - slice["offset"].asDouble(NAN)) > 1e-6)
        return bsFail(QStringLiteral("the extension database keeps '%1' at %2 m for the slice").arg(stored).arg(offset));
    bsFlow().note(QStringLiteral("slice thickness 0.45 in the slice, the deck %1, stored %2 at %3 m, '%4'")
                      .arg(s.deckThicknessBefore)
                      .arg(QString(stored).simplified())
                      .arg(offset)
                      .arg(oriv::e2e::undoText()));
    return true;
}

bool bsSliceThicknessUndone()
{
    if (bsPartsInFile() != bsState().partsBefore || bsRecordInFile() != bsState().recordBefore)
        return false;
    bsFlow().note(QStringLiteral("slice thickness undone: the rows and the bridge's record as before"));
    return true;
}

// Clicks on the deck until it is selected (with nothing selected, the first
// click selects its bridge).
bool bsDeckClickedUntilSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    if (only.isValid() && view->Db()->GetClassType(only.classID) == kvon::ClassType_Deck)
        return true;
    if (bsState().lastClick.isValid() && bsState().lastClick.elapsed() < 1500)
        return false;
    if (bsState().clicks > 40)
        return bsFail(QStringLiteral("no click selected the deck for its size"));
    bsClickDeck();
    return false;
}

// The deck's chosen size lays the bridge out again: the new deck row keeps
// the size and its thickness, and the girders stand under it.
bool bsDeckSizeStored()
{
    const QString size =
        oriv::e2e::modelFileText(bsFile(), "SELECT group_concat(\"PartSizeId\") FROM \"Deck\"").value_or(QString());
    const double thickness =
        oriv::e2e::modelFileValue(bsFile(), "SELECT max(\"Thickness\") FROM \"Deck\"").value_or(NAN);
    if (size != QLatin1String("SD-250") || oriv::e2e::undoText() != QLatin1String("Undo: Edit deck"))
        return false;
    if (std::abs(thickness - 0.25) > 1e-9)
        return bsFail(QStringLiteral("the deck of size %1 is %2 m thick").arg(size).arg(thickness));
    bsFlow().note(QStringLiteral("deck size %1, %2 m thick, '%3'").arg(size).arg(thickness).arg(oriv::e2e::undoText()));
    return true;
}

// The size undone, the deck is its old row again: selected again and its
// Dimensions card shows that row's thickness, not the size's.
bool bsUndoneDeckShown()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    if (!only.isValid() || view->Db()->GetClassType(only.classID) != kvon::ClassType_Deck)
        return false;
    const double stored = oriv::e2e::modelFileValue(bsFile(), "SELECT \"Thickness\" FROM \"Deck\" WHERE \"ID\" = ?",
                                                    int64_t(only.featureID))
                              .value_or(NAN);
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    const double shown = bsRowNumber("Thickness");
    if (std::isnan(stored) || title != QLatin1String("Deck") || std::isnan(shown) || std::abs(shown - stored) > 0.0005)
        return false;
    if (std::abs(stored - 0.25) < 1e-9)
        return bsFail(QStringLiteral("the undone deck keeps the size's thickness %1").arg(stored));
    bsFlow().note(QStringLiteral("undone deck selected again, its panel shows %1 m thick").arg(shown));
    return true;
}

// The first pier's footing: its top's centre and its directions along and
// across the road (it is 3 m long and 10 m across, its column 2 m).
bool bsFindFooting()
{
    BsState& s = bsState();
    s.foundation =
        int64_t(oriv::e2e::modelFileValue(bsFile(), "SELECT min(\"ID\") FROM \"PierFoundation\"").value_or(-1));
    std::vector<Vec3d> top;
    const auto heading = oriv::e2e::modelFileValue(
        bsFile(), "SELECT \"ModelRotateZ\" FROM \"PierFoundation\" WHERE \"ID\" = ?", s.foundation);
    if (s.foundation < 0 || !heading
        || !oriv::e2e::fileOutline(bsFile(), QStringLiteral("PierFoundation"), s.foundation, top) || top.empty())
        return bsFail(QStringLiteral("the sample's piers have no foundation"));
    const double h = *heading * M_PI / 180.0;
    s.footingTop = top[0];
    s.footingAlong = Vec3d(std::cos(h), std::sin(h), 0.0);
    s.footingLeft = Vec3d(-std::sin(h), std::cos(h), 0.0);
    s.footingsBefore = bsFootingsInFile();
    s.firstPierHeight =
        oriv::e2e::modelFileValue(bsFile(), "SELECT \"Height\" FROM \"Pier\" WHERE \"ID\" = ?", s.pier).value_or(NAN);
    s.clicks = 0;
    return true;
}

// From the bookmark the footing is a few pixels wide and a house in front
// hides it: the wheel over its column brings it near, as a user does, until
// its length spans 40 pixels; the
// click then goes to its top 2.5 m in front of the column, on the side
// nearer the camera (lower on the screen).
bool bsZoomToFooting()
{
    BsState& s = bsState();
    if (!s.settled())
        return false;
    const int span = (bsPixel(s.footingTop + s.footingAlong * 1.5) - bsPixel(s.footingTop - s.footingAlong * 1.5))
                         .manhattanLength();
    if (span >= 40) {
        const Vec3d a = s.footingTop + s.footingLeft * 2.5, b = s.footingTop - s.footingLeft * 2.5;
        s.footingAside = bsPixel(a).y() > bsPixel(b).y() ? a : b;
        return true;
    }
    if (s.notches >= 30)
        return bsFail(QStringLiteral("the wheel did not bring the footing near"));
    ++s.notches;
    oriv::e2e::focusView();
    kvon::KvonView* view = oriv::e2e::activeView();
    // Over the column, which stands clear of the houses in front of its foot.
    const QPoint column = bsPixel(s.pierMid);
    QWheelEvent wheel(QPointF(column), view->mapToGlobal(column), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    s.settled = oriv::e2e::SceneSettled();
    return false;
}

bool bsClickFooting()
{
    if (bsState().clicks == 0) {
        const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
        frame.save(QDir(bsFlow().out).filePath(QStringLiteral("footing.png")));
        const QPoint at = bsPixel(bsState().footingAside);
        bsFlow().note(QStringLiteral("foundation click at %1, %2").arg(at.x()).arg(at.y()));
    }
    bsClickAt(bsState().footingAside);
    bsState().clicks++;
    bsState().lastClick.start();
    return true;
}

// With a part of the bridge selected, a click on the footing selects it; a
// click that selected the bridge first is made again.
bool bsFootingSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    if (only == kvon::ClassFeatureID(view->Db()->GetClassID(L"PierFoundation"), bsState().foundation))
        return true;
    if (bsState().lastClick.elapsed() > 1500) {
        if (bsState().clicks >= 5)
            return bsFail(QStringLiteral("the clicks on the footing selected %1/%2").arg(only.classID).arg(only.featureID));
        bsClickFooting();
    }
    return false;
}

bool bsStackShowsFooting()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    const double height = bsRowNumber("Height above ground (m)");
    if (title != QLatin1String("Foundation") || std::isnan(height))
        return false;
    bsFlow().note(QStringLiteral("foundation stack %1, height above ground %2, skew %3")
                      .arg(oriv::e2e::stackShown(QStringLiteral("Name")))
                      .arg(height)
                      .arg(bsRowNumber("Skew (°)")));
    return true;
}

bool bsFootingSkewRefused()
{
    if (bsState().typed.elapsed() < 500 || bsRowNumber("Skew (°)") != 0.0)
        return false;
    if (bsFootingsInFile() != bsState().footingsBefore)
        return bsFail(QStringLiteral("a refused foundation skew changed the model"));
    bsFlow().note(QStringLiteral("foundation skew refused, the row reads %1, shown '%2'")
                      .arg(bsRowNumber("Skew (°)"))
                      .arg(bsShownText(QStringLiteral("Enter a skew"))));
    return true;
}

bool bsFootingLowered()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit foundation"))
        return false;
    const BsState& s = bsState();
    const QString definition = oriv::e2e::modelFileText(
        bsFile(), "SELECT \"Definition\" FROM \"PierFoundation\" ORDER BY \"ID\" LIMIT 1").value_or(QString());
    const double stored = kvon::Dom::FromJson(definition.toStdString())["heightAboveGround"].asDouble(NAN);
    const double longer =
        oriv::e2e::modelFileValue(bsFile(), "SELECT \"Height\" FROM \"Pier\" ORDER BY \"ID\" LIMIT 1").value_or(NAN)
        - s.firstPierHeight;
    if (std::abs(stored + 1.0) > 1e-9 || std::abs(longer - 1.25) > 1e-6)
        return bsFail(QStringLiteral("the footing keeps %1 above the ground, its column %2 m longer").arg(stored).arg(longer));
    bsFlow().note(QStringLiteral("foundation -1 m above the ground, its column %1 m longer, '%2'")
                      .arg(longer)
                      .arg(oriv::e2e::undoText()));
    return true;
}

bool bsFootingUndone()
{
    if (bsFootingsInFile() != bsState().footingsBefore)
        return false;
    bsFlow().note(QStringLiteral("foundation undone: the foundation and pier rows as before"));
    return true;
}

// Each girder of the first span at mid-length: its bottom flange's two
// edges, which a view from either side sees below the deck.
bool bsFindGirders()
{
    BsState& s = bsState();
    std::vector<int64_t> ids;
    oriv::e2e::modelFileRow(bsFile(), "SELECT \"ID\" FROM \"Girder\" ORDER BY \"ID\" LIMIT 3", std::nullopt,
                            [&ids](sqlite3_stmt* row) { ids.push_back(sqlite3_column_int64(row, 0)); });
    for (const int64_t id : ids) {
        std::vector<Vec3d> line;
        const auto depth =
            oriv::e2e::modelFileValue(bsFile(), "SELECT \"Depth\" FROM \"Girder\" WHERE \"ID\" = ?", id);
        if (!depth || !oriv::e2e::fileOutline(bsFile(), QStringLiteral("Girder"), id, line) || line.size() < 2)
            continue;
        const Vec3d a = line.front(), b = line.back();
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length > 0.0))
            continue;
        // Across the girder, in plan.
        const double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
        const Vec3d mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2 - *depth + 0.02);
        for (const double side : {0.3, -0.3})
            s.girderSpots.push_back({id, Vec3d(mid.x + side * nx, mid.y + side * ny, mid.z)});
    }
    if (s.girderSpots.empty())
        return bsFail(QStringLiteral("the sample's bridge has no girders"));
    return true;
}

int64_t bsSelectedGirder()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    return only.isValid() && view->Db()->GetClassType(only.classID) == kvon::ClassType_Girder ? only.featureID : -1;
}

// One spot after another until a click selects a girder.
bool bsGirderClicked()
{
    BsState& s = bsState();
    s.girder = bsSelectedGirder();
    if (s.girder >= 0)
        return true;
    if (s.girderSpot > 0 && s.lastClick.elapsed() < 800)
        return false;
    if (s.girderSpot >= s.girderSpots.size())
        return bsFail(QStringLiteral("no click under the deck selected a girder"));
    bsClickAt(s.girderSpots[s.girderSpot++].second);
    s.lastClick.start();
    return false;
}

bool bsStackShowsGirder()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    const double length = bsRowNumber("Length (m)");
    if (title != QLatin1String("Girder") || std::isnan(length) || std::isnan(bsRowNumber("Start offset (m)")))
        return false;
    bsFlow().note(QStringLiteral("girder stack %1, length %2")
                      .arg(oriv::e2e::stackShown(QStringLiteral("Name")))
                      .arg(length));
    return true;
}

// A quantities row's title, with the display unit.
QString bsQuantityRow(const char* caption, kvon::UnitType type)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(caption),
                                         QString::fromUtf8(kvon::UnitConverter::UnitToEnglishAbbr(
                                             kvon::UnitsManager::getUnit(type))));
}

// The card shows the girder's quantities; out of date, "Recompute" fills it.
bool bsGirderQuantities()
{
    BsState& s = bsState();
    const QString own = bsQuantityRow("This part precast concrete", kvon::UT_Volume);
    const QString deck = bsQuantityRow("Superstructure cast-in-place concrete", kvon::UT_Volume);
    auto* row = oriv::e2e::stackRow(own);
    // The card's rows come after the panel's first ones.
    if (!row)
        return false;
    if (!row->valueEditor()->text().isEmpty() && !oriv::e2e::stackRow(deck)->valueEditor()->text().isEmpty()) {
        bsFlow().note(QStringLiteral("girder quantities: %1 precast, superstructure %2 cast in place%3")
                          .arg(oriv::e2e::stackShown(own), oriv::e2e::stackShown(deck),
                               s.recomputed ? QStringLiteral(", recomputed") : QString()));
        return true;
    }
    if (s.recomputed)
        return false;
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    // The link row has no meta-object of its own: found by its C++ type.
    for (QWidget* child : stack->getQWidget()->findChildren<QWidget*>())
        if (auto* link = dynamic_cast<kvon::uiplatform::qt::LabeledLinkButtonQWidget*>(child);
            link && link->isVisible() && link->linkButton()) {
            QTest::mouseClick(link->linkButton(), Qt::LeftButton);
            s.recomputed = true;
            return false;
        }
    return bsFail(QStringLiteral("the quantities are empty and there is no Recompute"));
}

double bsGirderStartOffsetInFile()
{
    const QString definition =
        oriv::e2e::modelFileText(bsFile(), "SELECT \"Definition\" FROM \"Girder\" WHERE \"ID\" = ?", bsState().girder)
            .value_or(QString());
    const kvon::Dom offset = kvon::Dom::FromJson(definition.toStdString())["startOffset"];
    return offset.isNumber() ? offset.asDouble(0.0) : std::nan("");
}

bool bsGirderOffsetStored()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit girder") || std::abs(bsGirderStartOffsetInFile() - 0.5) > 1e-9)
        return false;
    bsFlow().note(QStringLiteral("girder start offset in the file %1, '%2'")
                      .arg(bsGirderStartOffsetInFile())
                      .arg(oriv::e2e::undoText()));
    return true;
}

// The girder's row as the model file keeps it: its size and the render
// style of its sub-part "Girder" (empty without one).
QString bsGirderSizeInFile()
{
    return oriv::e2e::modelFileText(bsFile(), "SELECT \"PartSizeId\" FROM \"Girder\" WHERE \"ID\" = ?", bsState().girder)
        .value_or(QString());
}

QString bsGirderStyleInFile()
{
    const QString definition =
        oriv::e2e::modelFileText(bsFile(), "SELECT \"Definition\" FROM \"Girder\" WHERE \"ID\" = ?", bsState().girder)
            .value_or(QString());
    const kvon::Dom parts = kvon::Dom::FromJson(definition.toStdString())["renderParts"];
    for (const kvon::Dom& part : parts.array())
        if (part["name"].asString() == "Girder")
            return QString::fromStdString(part["materials"][0]["style"].asString());
    return QString();
}

// The component card shows the girder's catalogue size and its sub-part.
bool bsComponentShown()
{
    const QString size = bsChoice("Part size"), part = bsChoice("Sub-part"), material = bsChoice("Material");
    if (size.isEmpty() || part.isEmpty() || material.isEmpty())
        return false;
    bsState().sizeBefore = bsGirderSizeInFile();
    // The card itself, wherever the column is scrolled.
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    for (auto* dropdown : stack->getQWidget()->findChildren<kvon::LabeledDropdownQWidget*>())
        if (QString::fromStdString(dropdown->getTitle()) == QLatin1String("Part size")) {
            // Up to the widget that holds the card's rows, the material's too.
            QWidget* card = dropdown->parentWidget();
            const auto holdsMaterial = [](QWidget* w) {
                for (auto* other : w->findChildren<kvon::LabeledDropdownQWidget*>())
                    if (QString::fromStdString(other->getTitle()) == QLatin1String("Material"))
                        return true;
                return false;
            };
            while (card && !holdsMaterial(card))
                card = card->parentWidget();
            if (card)
                card->grab().toImage().save(QDir(bsFlow().out).filePath(QStringLiteral("component.png")));
        }
    bsFlow().note(QStringLiteral("component %1 (%2 in the file), sub-part %3 of %4, texture %5")
                      .arg(size, bsState().sizeBefore, part, material,
                           oriv::e2e::stackShown(QStringLiteral("Texture"))));
    return true;
}

double bsGirderDepthInFile()
{
    const QString depth = oriv::e2e::modelFileText(bsFile(), "SELECT \"Depth\" FROM \"Girder\" WHERE \"ID\" = ?",
                                                   bsState().girder)
                              .value_or(QString());
    bool ok = false;
    const double value = depth.toDouble(&ok);
    return ok ? value : NAN;
}

// The girder is drawn with its new size: laid out anew, in a new row that
// the selection follows.
bool bsSizeStored()
{
    BsState& s = bsState();
    const int64_t selected = bsSelectedGirder();
    if (selected < 0 || selected == s.girder)
        return false;
    if (s.girderBeforeSize < 0)
        s.girderBeforeSize = s.girder;
    const int64_t before = s.girder;
    s.girder = selected;
    if (bsGirderSizeInFile() != QLatin1String("IG-2000") || std::abs(bsGirderDepthInFile() - 2.0) > 1e-9
        || oriv::e2e::undoText() != QLatin1String("Undo: Edit girder")
        || bsChoice("Part size") != QLatin1String("I-Girder 2000")) {
        s.girder = before;
        return false;
    }
    bsFlow().note(QStringLiteral("size IG-2000 in the file, depth %1 m, row %2 (was %3), '%4'")
                      .arg(bsGirderDepthInFile())
                      .arg(s.girder)
                      .arg(s.girderBeforeSize)
                      .arg(oriv::e2e::undoText()));
    return true;
}

bool bsStyleStored()
{
    if (bsGirderStyleInFile() != QLatin1String("Polished"))
        return false;
    bsFlow().note(QStringLiteral("render style %1 in the file, size %2, '%3'")
                      .arg(bsGirderStyleInFile(), bsGirderSizeInFile(), oriv::e2e::undoText()));
    return true;
}

bool bsStyleUndone()
{
    if (!bsGirderStyleInFile().isEmpty() || bsGirderSizeInFile() != QLatin1String("IG-2000"))
        return false;
    bsFlow().note(QStringLiteral("style undone, size still IG-2000"));
    return true;
}

bool bsSizeUndone()
{
    // The undo brings the girder's first row back.
    bsState().girder = bsState().girderBeforeSize;
    if (bsGirderSizeInFile() != bsState().sizeBefore || std::abs(bsGirderDepthInFile() - 1.6) > 1e-9)
        return false;
    bsFlow().note(QStringLiteral("size undone: %1 in the file and the row").arg(bsGirderSizeInFile()));
    return true;
}

// The row the undo brought back, clicked where it was clicked before.
bool bsGirderClickedAgain()
{
    BsState& s = bsState();
    if (bsSelectedGirder() == s.girderBeforeSize && bsChoice("Part size") == QLatin1String("I-Girder 1600")) {
        bsFlow().note(QStringLiteral("the girder clicked again: its card shows %1").arg(bsChoice("Part size")));
        return true;
    }
    if (s.lastClick.elapsed() < 800)
        return false;
    if (++s.clicksAgain > 5 || s.girderSpot == 0)
        return bsFail(QStringLiteral("the girder's spot no longer selects it"));
    bsClickAt(s.girderSpots[s.girderSpot - 1].second);
    s.lastClick.start();
    return false;
}

bool bsGroupSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    if (!only.isValid() || view->Db()->GetClassType(only.classID) != kvon::ClassType_GirderGroup
        || title != QLatin1String("Girder Group"))
        return false;
    bsFlow().note(QStringLiteral("girder group stack %1").arg(oriv::e2e::stackShown(QStringLiteral("Name"))));
    return true;
}

bool bsGirderOffsetUndone()
{
    if (!std::isnan(bsGirderStartOffsetInFile()))
        return false;
    bsFlow().note(QStringLiteral("girder undone: its row keeps no start offset"));
    return true;
}

// The bridge's deck and piers as the model file keeps them: the newest deck
// (a new layout writes its parts anew) and the piers of its bridge.
const char* const kBsNewestDeck = "(SELECT \"ParentGuid\" FROM \"Deck\" ORDER BY \"ID\" DESC LIMIT 1)";

struct BsPierState {
    int piers = -1;
    double thickness = NAN;
    QString continuity; // each pier's, comma-separated
};

BsPierState bsPierStateInFile()
{
    BsPierState state;
    state.thickness =
        oriv::e2e::modelFileValue(bsFile(), "SELECT \"Thickness\" FROM \"Deck\" ORDER BY \"ID\" DESC LIMIT 1")
            .value_or(NAN);
    const QByteArray piers = QByteArray("SELECT count(*), group_concat(json_extract(\"Definition\", '$.girderContinuity'), ',') "
                                        "FROM \"Pier\" WHERE \"ParentGuid\" = ")
                             + kBsNewestDeck;
    oriv::e2e::modelFileRow(bsFile(), piers, std::nullopt, [&state](sqlite3_stmt* row) {
        state.piers = sqlite3_column_int(row, 0);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        state.continuity = text ? QString::fromUtf8(text) : QString();
    });
    return state;
}

// The panel's "Number of piers" box; null while none shows.
QSpinBox* bsPierCountBox()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>()) {
        auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledSpinBoxQWidget*>(child);
        auto* box = row ? row->findChild<QSpinBox*>() : nullptr;
        if (box && row->getTitle() == "Number of piers" && row->isVisibleTo(column))
            return box;
    }
    return nullptr;
}

int bsPanelPiers()
{
    QSpinBox* box = bsPierCountBox();
    return box ? box->value() : -1;
}

// The number typed into the box as the user types it.
bool bsTypePiers(int piers)
{
    QSpinBox* box = bsPierCountBox();
    if (!box)
        return bsFail(QStringLiteral("the stack has no row 'Number of piers'"));
    oriv::e2e::mainWindow()->activateWindow();
    box->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    box->selectAll();
    QTest::keyClicks(box, QString::number(piers));
    QTest::keyClick(box, Qt::Key_Return);
    bsState().typed.start();
    return true;
}

// With a card over the view the main window is made active first, as a
// user's click into the panel makes it.
bool bsTypeBesideCards(const char* row, const char* text)
{
    oriv::e2e::mainWindow()->activateWindow();
    if (auto* found = oriv::e2e::stackRow(QString::fromUtf8(row)))
        found->valueEditor()->setFocus(Qt::MouseFocusReason);
    return bsType(row, text);
}

QLineEdit* bsCardField(const char* name)
{
    QFrame* card = oriv::e2e::cardWindow("BRIDGE");
    return card ? card->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}

QString bsCardChoice(const char* name)
{
    QFrame* card = oriv::e2e::cardWindow("BRIDGE");
    auto* box = card ? card->findChild<QComboBox*>(QString::fromLatin1(name)) : nullptr;
    return box ? box->currentText() : QString();
}

// The number typed into the bridge card's field, its folded section opened
// first as a user opens it.
bool bsTypeCardPiers(int piers)
{
    QLineEdit* edit = bsCardField("bridge_card_pier_count");
    if (!edit)
        return bsFail(QStringLiteral("the bridge card has no number of piers"));
    for (QWidget* w = edit->parentWidget(); w; w = w->parentWidget())
        if (w->objectName().startsWith(QLatin1String("section_"))) {
            auto* arrow = w->findChild<QToolButton*>(QStringLiteral("SectionExpander"));
            if (arrow && !arrow->isChecked())
                QTest::mouseClick(arrow, Qt::LeftButton);
            break;
        }
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(piers));
    QTest::keyClick(edit, Qt::Key_Return);
    bsState().typed.start();
    return true;
}

// `piers` typed until the file holds them, in the panel or in the card.
bool bsPiersTyped(int piers, bool inCard)
{
    if (bsPierStateInFile().piers == piers)
        return true;
    if (!bsState().typed.isValid() || bsState().typed.elapsed() > 3000)
        inCard ? bsTypeCardPiers(piers) : bsTypePiers(piers);
    return false;
}

// The girder-line card opened from its command; the bridge selected anew
// with it shows its own card beside it.
bool bsBridgeCardShown()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    BsState& s = bsState();
    if (s.bridge < 0) {
        const kvon::ClassFeatureID only = selection->getOnlySelectedItem();
        if (!only.isValid())
            return bsFail(QStringLiteral("no bridge selected for its card"));
        s.bridge = only.featureID;
        selection->clear();
        selection->combineFeature(kvon::SelectionSet::Replace, only.classID, only.featureID);
    }
    QLineEdit* piers = bsCardField("bridge_card_pier_count");
    if (!piers || piers->text() != QLatin1String("2") || bsPanelPiers() != 2) {
        static int polls = 0;
        if (++polls % 200 == 0)
            bsFlow().note(QStringLiteral("waiting for the bridge card: analysis card %1, bridge card %2, its piers '%3', "
                                         "the panel's %4")
                              .arg(oriv::e2e::cardWindow("LINE GIRDER ANALYSIS") ? "shown" : "none",
                                   oriv::e2e::cardWindow("BRIDGE") ? "shown" : "none",
                                   piers ? piers->text() : QStringLiteral("-"))
                              .arg(bsPanelPiers()));
        return false;
    }
    s.continuityBefore = bsPierStateInFile().continuity;
    s.typed.invalidate();
    bsFlow().note(QStringLiteral("bridge card piers %1, continuity %2, thickness %3")
                      .arg(piers->text(), bsCardChoice("bridge_card_continuity"),
                           bsCardField("bridge_card_deck_thickness") ? bsCardField("bridge_card_deck_thickness")->text()
                                                                     : QString()));
    return true;
}

bool bsSameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The file, the panel and the card all hold `piers` piers over a deck
// 0.25 m thick with girders continuous over them; `what` names the note.
bool bsPiersAgree(int piers, const char* what)
{
    BsState& s = bsState();
    const BsPierState file = bsPierStateInFile();
    if (file.piers != piers) {
        s.agreeing.invalidate();
        return false;
    }
    if (!s.agreeing.isValid())
        s.agreeing.start();
    const QStringList stored = file.continuity.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool fileKept = std::abs(file.thickness - 0.25) < 1e-9 && stored.size() == piers
                          && stored.count(QStringLiteral("2")) == piers;
    const QString cardPiers = bsCardField("bridge_card_pier_count") ? bsCardField("bridge_card_pier_count")->text() : QString();
    const QString cardThickness =
        bsCardField("bridge_card_deck_thickness") ? bsCardField("bridge_card_deck_thickness")->text() : QString();
    const QString panelContinuity = bsChoice("Girder continuity"), cardContinuity = bsCardChoice("bridge_card_continuity");
    const bool shown = bsPanelPiers() == piers && cardPiers == QString::number(piers)
                       && std::abs(bsRowNumber("Deck thickness (m)") - 0.25) < 1e-9
                       && cardThickness == QLatin1String("0.25 m") && bsSameText(panelContinuity, "Deck and girders")
                       && bsSameText(cardContinuity, "Deck and girders");
    const QString seen = QStringLiteral("file %1 piers, deck %2 m, continuity %3; panel %4 piers, deck %5 m, %6; "
                                        "card %7 piers, deck %8, %9; '%10'")
                             .arg(file.piers)
                             .arg(file.thickness)
                             .arg(file.continuity)
                             .arg(bsPanelPiers())
                             .arg(bsRowNumber("Deck thickness (m)"))
                             .arg(panelContinuity, cardPiers, cardThickness, cardContinuity, oriv::e2e::undoText());
    if (fileKept && shown) {
        bsFlow().note(QStringLiteral("%1, %2").arg(QLatin1String(what), seen));
        return true;
    }
    // The panel and the card read the model again in a later turn: a while
    // for them, not for a model that lost the values.
    if (s.agreeing.elapsed() > 10000)
        return bsFail(QStringLiteral("%1 disagree: %2").arg(QLatin1String(what), seen));
    return false;
}

// Both cards closed again, as a user closes them, so that the view is clear
// for the clicks that follow.
bool bsCardsClosed()
{
    for (const char* title : {"BRIDGE", "LINE GIRDER ANALYSIS"})
        if (QFrame* card = oriv::e2e::cardWindow(title)) {
            if (auto* close = card->findChild<QAbstractButton*>(QStringLiteral("ObjectCardClose")))
                QTest::mouseClick(close, Qt::LeftButton);
            return false;
        }
    return true;
}

std::vector<Step> bsSteps()
{
    oriv::e2e::Flow& flow = bsFlow();
    BsState& s = bsState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("the bridge's deck"), &bsFindDeck});
    steps.push_back({QStringLiteral("fly to the bookmark Bridge"), [&s] {
                         QString error;
                         return oriv::e2e::flyToBookmark(s.dropdown, "Bridge", error) || bsFail(error);
                     }});
    steps.push_back({QStringLiteral("at the bookmark"), [&s] {
                         const int at = oriv::e2e::atBookmark("Bridge");
                         if (at < 0)
                             return bsFail(QStringLiteral("the sample has no bookmark \"Bridge\""));
                         if (at == 0 || !s.settledAtMark())
                             return false;
                         s.dropdown.reset();
                         return true;
                     }});
    steps.push_back({QStringLiteral("click the deck"), &bsClickDeck});
    steps.push_back({QStringLiteral("the bridge selected"), &bsBridgeSelected});
    steps.push_back({QStringLiteral("the stack shows the bridge"), &bsStackShowsBridge});
    steps.push_back({QStringLiteral("type 0.05 m as diaphragm width"), [] { return bsType("Diaphragm width (m)", "0.05"); }});
    steps.push_back({QStringLiteral("the width refused"), &bsRefused});
    steps.push_back({QStringLiteral("type 0.35 m as deck thickness"), [] { return bsType("Deck thickness (m)", "0.35"); }});
    steps.push_back({QStringLiteral("the thickness stored"), &bsThicknessStored});
    steps.push_back({QStringLiteral("the navigate bar"), &bsNavigation});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the thickness undone"), &bsUndone});
    // A new number of piers keeps every other value the user set; the
    // panel and the bridge's card show the one bridge, before and after Undo.
    steps.push_back(oriv::e2e::triggerStep("action_Bridge_LineGirderAnalysis"));
    steps.push_back({QStringLiteral("the bridge's card beside the panel"), &bsBridgeCardShown});
    // A typed value that the panel did not take (the window was not active
    // yet) is typed again, as a user does.
    steps.push_back({QStringLiteral("0.25 m typed as deck thickness"), [] {
                         if (std::abs(bsPierStateInFile().thickness - 0.25) < 1e-9
                             && bsRowNumber("Deck thickness (m)") == 0.25)
                             return true;
                         if (!bsState().typed.isValid() || bsState().typed.elapsed() > 3000)
                             bsTypeBesideCards("Deck thickness (m)", "0.25");
                         return false;
                     }});
    steps.push_back({QStringLiteral("open the continuity chooser"), [] { return bsOpenChooser("Girder continuity"); }});
    steps.push_back({QStringLiteral("choose Deck and girders"), [] { return bsChooseSlice(QStringLiteral("Deck and girders")); }});
    steps.push_back({QStringLiteral("the continuity stored"), [] {
                         bsState().typed.invalidate();
                         return bsPiersAgree(2, "continuity 2 piers");
                     }});
    steps.push_back({QStringLiteral("3 typed as number of piers"), [] { return bsPiersTyped(3, false); }});
    steps.push_back({QStringLiteral("three piers, the rest kept"), [] { return bsPiersAgree(3, "three piers"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("two piers again, the rest kept"), [] {
                         bsState().typed.invalidate();
                         return bsPiersAgree(2, "piers undone");
                     }});
    // The same typed in the card: the panel follows it.
    steps.push_back({QStringLiteral("3 typed in the card"), [] { return bsPiersTyped(3, true); }});
    steps.push_back({QStringLiteral("three piers from the card"), [] { return bsPiersAgree(3, "three piers from the card"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("two piers again"), [] { return bsPiersAgree(2, "card piers undone"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the continuity undone"), [] { return bsPierStateInFile().continuity == bsState().continuityBefore; }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the deck's thickness undone"), [] {
                         return std::abs(bsPierStateInFile().thickness - 0.3) < 1e-9;
                     }});
    steps.push_back({QStringLiteral("the cards closed"), &bsCardsClosed});
    // With the bridge selected, a click on a pier selects the pier.
    steps.push_back({QStringLiteral("click the first pier"), [&s] {
                         s.clicks = 1;
                         s.lastClick.start();
                         return bsClickAt(s.pierMid);
                     }});
    // A click that only gave the window back its focus (a card over the
    // view took it) selects nothing: clicked again, as a user does.
    steps.push_back({QStringLiteral("the first pier selected"), [&s] {
                         if (bsPierSelected(s.pier))
                             return true;
                         if (s.lastClick.elapsed() > 1500 && s.clicks < 5) {
                             ++s.clicks;
                             s.lastClick.start();
                             bsClickAt(s.pierMid);
                         }
                         return false;
                     }});
    steps.push_back({QStringLiteral("the stack shows the pier"), [] { return bsStackShowsPier("Pier 1"); }});
    steps.push_back({QStringLiteral("type 69 m as offset"), [] { return bsType("Offset (m)", "69"); }});
    steps.push_back({QStringLiteral("the offset refused"), &bsOffsetRefused});
    steps.push_back({QStringLiteral("Pier 2 in the navigate bar"), [] { return bsNavigateTo("P2"); }});
    steps.push_back({QStringLiteral("the second pier selected"), [&s] { return bsPierSelected(s.secondPier); }});
    steps.push_back({QStringLiteral("the stack shows it"), [] { return bsStackShowsPier("Pier 2"); }});
    steps.push_back({QStringLiteral("its Dimensions card"), &bsCapWidthShown});
    steps.push_back({QStringLiteral("type -1 m as cap width"), [] { return bsType("Cap width", "-1"); }});
    steps.push_back({QStringLiteral("the cap width refused"), &bsCapWidthRefused});
    steps.push_back({QStringLiteral("type 2.5 m more as cap width"), [&s] {
                         return bsType("Cap width", QByteArray::number(s.capWidthBefore + 2.5).constData());
                     }});
    steps.push_back({QStringLiteral("the cap width stored"), [&s] { return bsCapWidthIs(s.capWidthBefore + 2.5, false); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the cap width undone"), [&s] { return bsCapWidthIs(s.capWidthBefore, true); }});
    // With a part of the bridge selected, a click on the deck selects the deck.
    steps.push_back({QStringLiteral("click the deck again"), &bsClickDeck});
    steps.push_back({QStringLiteral("the deck selected"), &bsDeckSelected});
    steps.push_back({QStringLiteral("the stack shows the deck"), &bsStackShowsDeck});
    steps.push_back({QStringLiteral("open the slice chooser"), [] { return bsOpenChooser("Slice"); }});
    steps.push_back({QStringLiteral("choose slice 1"), [] { return bsChooseSlice(QStringLiteral("Slice 1")); }});
    steps.push_back({QStringLiteral("the slice shown"), &bsSliceShown});
    steps.push_back({QStringLiteral("type 20 % as slice offset"), [] { return bsType("Slice offset (%)", "20"); }});
    steps.push_back({QStringLiteral("the slice moved"), &bsSliceMoved});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the slice undone"), &bsSliceUndone});
    steps.push_back({QStringLiteral("open the slice chooser again"), [] { return bsOpenChooser("Slice"); }});
    steps.push_back({QStringLiteral("choose slice 1 again"), [] { return bsChooseSlice(QStringLiteral("Slice 1")); }});
    steps.push_back({QStringLiteral("the slice's thickness shown"), &bsSliceThicknessShown});
    steps.push_back({QStringLiteral("type 0.45 m as the slice's thickness"), [] { return bsType("Thickness", "0.45"); }});
    steps.push_back({QStringLiteral("the slice's thickness stored"), &bsSliceThicknessStored});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the slice's thickness undone"), &bsSliceThicknessUndone});
    steps.push_back({QStringLiteral("type 0.1 m as haunch height"), [] { return bsType("Nominal haunch height (m)", "0.1"); }});
    steps.push_back({QStringLiteral("the haunch stored"), &bsHaunchStored});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the haunch undone"), [] { return bsPartsUndone("haunch"); }});
    steps.push_back({QStringLiteral("no panel of a row that is gone"), &bsNoPanelOfAGoneRow});
    // The deck's own catalogue size, chosen on its Component card, is drawn.
    steps.push_back({QStringLiteral("click the deck for its size"), &bsDeckClickedUntilSelected});
    steps.push_back({QStringLiteral("the deck selected for its size"), &bsDeckSelected});
    steps.push_back({QStringLiteral("the stack shows the deck again"), &bsStackShowsDeck});
    steps.push_back({QStringLiteral("open the deck's size chooser"), [] { return bsOpenChooser("Part size"); }});
    steps.push_back({QStringLiteral("choose Slab 250 mm"), [] { return bsChooseSlice(QStringLiteral("Slab 250 mm")); }});
    steps.push_back({QStringLiteral("the deck's size stored"), &bsDeckSizeStored});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the deck's size undone"), [] { return bsPartsUndone("deck size"); }});
    steps.push_back({QStringLiteral("the undone deck selected and shown"), &bsUndoneDeckShown});
    // With the deck selected, a click on a girder below its edge selects the girder.
    steps.push_back({QStringLiteral("the first span's girders"), &bsFindGirders});
    steps.push_back({QStringLiteral("click a girder"), &bsGirderClicked});
    steps.push_back({QStringLiteral("the stack shows the girder"), &bsStackShowsGirder});
    steps.push_back({QStringLiteral("the girder's quantities"), &bsGirderQuantities});
    steps.push_back({QStringLiteral("the girder's component card"), &bsComponentShown});
    steps.push_back({QStringLiteral("open the size chooser"), [] { return bsOpenChooser("Part size"); }});
    steps.push_back({QStringLiteral("choose I-Girder 2000"), [] { return bsChooseSlice(QStringLiteral("I-Girder 2000")); }});
    steps.push_back({QStringLiteral("the size stored"), &bsSizeStored});
    steps.push_back({QStringLiteral("type a render style"), [] { return bsType("Render style", "Polished"); }});
    steps.push_back({QStringLiteral("the style stored"), &bsStyleStored});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the style undone"), &bsStyleUndone});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the size undone"), &bsSizeUndone});
    steps.push_back({QStringLiteral("click the girder again"), &bsGirderClickedAgain});
    steps.push_back({QStringLiteral("type 0.5 m as start offset"), [] { return bsType("Start offset (m)", "0.5"); }});
    steps.push_back({QStringLiteral("the girder's offset stored"), &bsGirderOffsetStored});
    steps.push_back({QStringLiteral("its group in the navigate bar"), [] { return bsNavigateTo("G1", true); }});
    steps.push_back({QStringLiteral("the girder group selected"), &bsGroupSelected});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the girder's offset undone"), &bsGirderOffsetUndone});
    steps.push_back({QStringLiteral("the first pier's footing"), &bsFindFooting});
    steps.push_back({QStringLiteral("zoom in over the footing"), &bsZoomToFooting});
    steps.push_back({QStringLiteral("click the footing"), &bsClickFooting});
    steps.push_back({QStringLiteral("the footing selected"), &bsFootingSelected});
    steps.push_back({QStringLiteral("the stack shows the foundation"), &bsStackShowsFooting});
    steps.push_back({QStringLiteral("type 95° as skew"), [] { return bsType("Skew (°)", "95"); }});
    steps.push_back({QStringLiteral("the skew refused"), &bsFootingSkewRefused});
    steps.push_back({QStringLiteral("type -1 m as height above ground"),
                     [] { return bsType("Height above ground (m)", "-1"); }});
    steps.push_back({QStringLiteral("the footing lowered"), &bsFootingLowered});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the footing undone"), &bsFootingUndone});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("bridge stack flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = bsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_BRIDGESTACK_MODEL", "ORIV_E2E_BRIDGESTACK_OUT"))
        return 0;
    flow.logName = QStringLiteral("bridge stack flow");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = bsSteps();
    flow.timeoutDetail = [] {
        auto* stack = kvon::uiplatform::stack::Stack::Instance();
        return QStringLiteral("undo '%1', the stack shows '%2'")
            .arg(oriv::e2e::undoText(), stack ? QString::fromStdString(stack->getAssetType()) : QString());
    };
    flow.start(50);
    return 0;
}
