// Analysis cards and their manager against a HUD that records every call,
// and the real HUD movie's card windows over a real view.

#include "../CanvasUI/HUDTestSupport.h"

#include <Studio/AnalysisCard/AnalysisCard.h>
#include <Studio/AnalysisCard/AnalysisCardManager.h>
#include <Studio/AnalysisCard/AnalysisCardNavigationBar.h>

#include <Framework/SelectionSet.h>
#include <Studio/CanvasUI/ObjectCardHost.h>

#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_Flarex/FlashGizmo.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QSettings>
#include <QToolButton>

#include <memory>

namespace {

using kvon::AnalysisCard;
using kvon::AnalysisCardManager;
using kvon::Dom;
using kvon::FlarexBindableUIManager;

// Records each call as "function argument-json"; answers the geometry query.
class RecordingHud : public kvon::FlashGizmo {
public:
    RecordingHud() : FlashGizmo(nullptr, L"RecordingHud.swf") {}
    // Each call is recorded before it is answered and reported as successful. A result is written
    // for the geometry query alone, and just when the caller passed somewhere to put it; other
    // results stay as the caller left them.
    bool CallActionScript(const char* function, const Dom& arguments, Dom* result) override
    {
        calls.push_back(std::string(function) + " " + arguments.ToJson());
        if (result && std::string(function) == "GetObjectCardGeometry")
            *result = Dom(geometry);
        return true;
    }
    // Cuts each record at its first space, which ends the function name because the arguments are
    // appended after it: RemoveObjectCard "ab" gives RemoveObjectCard. This lets a test check the
    // order of calls apart from their arguments.
    std::vector<std::string> functions() const
    {
        std::vector<std::string> names;
        for (const std::string& call : calls)
            names.push_back(call.substr(0, call.find(' ')));
        return names;
    }
    std::vector<std::string> calls;
    // What the HUD answers when asked for a card's place; it stays empty unless a test sets it.
    std::string geometry;
};

class TestCard : public AnalysisCard {
public:
    // The type goes into the settings keys under which a card's place is kept. Left at their
    // defaults, swf and instance are empty, which makes a card without a movie.
    TestCard(AnalysisCardManager* manager, AnalysisCard* parent, int type = 0, QString swf = QString(),
             QString instance = QString())
        : AnalysisCard(manager, parent), m_type(type), m_swf(std::move(swf)), m_instance(std::move(instance))
    {
    }
    int cardType() const override { return m_type; }
    QString swfPath() const override { return m_swf; }
    QString cardTitle() const override { return QStringLiteral("CARD"); }
    QString sectionTitle() const override { return QStringLiteral("Section"); }
    QString flashInstanceOrClassName() const override { return m_instance; }
    // The uid as UTF-8, the form in which it appears in the recorded JSON.
    std::string uid8() const { return QString::fromStdWString(uid()).toStdString(); }
    using AnalysisCard::db;
    using AnalysisCard::UndoAndSignalFeatureChanged;

private:
    int m_type;
    QString m_swf;
    QString m_instance;
};

class AnalysisCardTest : public hudtest::HUDFixture {
protected:
    void SetUp() override
    {
        HUDFixture::SetUp();
        // The manager sends to the recorder but registers its cards in the one process-wide UI
        // manager, so what a test leaves there can be seen by others.
        manager = std::make_unique<AnalysisCardManager>(&recorder, &FlarexBindableUIManager::Instance());
    }
    void TearDown() override
    {
        manager.reset();
        HUDFixture::TearDown();
    }
    // A top card with two sections, the second with a section of its own.
    std::shared_ptr<TestCard> makeTree(AnalysisCardManager* on, int type = 0)
    {
        // The sections get their parent as a raw pointer, while the parent takes them as shared
        // pointers through addChild. The fixture keeps first and second alive after their removal;
        // the top card is held by the caller.
        auto top = std::make_shared<TestCard>(on, nullptr, type, QStringLiteral("Top.swf"), QStringLiteral("top"));
        first = std::make_shared<TestCard>(on, top.get(), 0, QStringLiteral("S.swf"), QStringLiteral("first"));
        second = std::make_shared<TestCard>(on, top.get(), 0, QStringLiteral("S.swf"), QStringLiteral("second"));
        top->addChild(first);
        top->addChild(second);
        return top;
    }
    QSettings& settings() { return *app->UserSettings(); }

    RecordingHud recorder;
    std::unique_ptr<AnalysisCardManager> manager;
    std::shared_ptr<TestCard> first;
    std::shared_ptr<TestCard> second;
};

TEST_F(AnalysisCardTest, AddingSendsTheTreeTopDownAndRemovingBottomUp)
{
    // Stored before the card is added, because adding it restores its place from here.
    settings().setValue(QStringLiteral("AnalysisCard/0"), QStringLiteral("5,6"));
    auto top = makeTree(manager.get());
    // A third level, to show that sections are sent and removed through the whole tree and not
    // just one level down.
    auto deep = std::make_shared<TestCard>(manager.get(), second.get());
    second->addChild(deep);
    ASSERT_TRUE(manager->addCard(top, true));
    EXPECT_FALSE(manager->addCard(top, true)) << "registered already";
    // Compared after both addCard calls, so it also shows that the refused second one sent
    // nothing. The window comes first since the sections go into it, and the place comes last.
    EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"ShowObjectCard", "AddOrUpdateObjectCardSection",
                                                         "AddOrUpdateObjectCardSection",
                                                         "AddOrUpdateObjectCardSection", "SetObjectCardGeometry"}));
    // The uid stands twice: once for the window, and once where a section's call carries the
    // section's own uid, because the top card is also the first section of its window.
    EXPECT_EQ(recorder.calls[0], "ShowObjectCard [\"" + top->uid8() + "\",\"CARD\",\"" + top->uid8() +
                                "\",\"Section\",\"\",\"Top.swf\",\"top\"]");
    // rfind from position 0 can match nowhere but at the start, so this is a prefix test; the
    // arguments after the section's uid are left unchecked.
    EXPECT_EQ(recorder.calls[3].rfind("AddOrUpdateObjectCardSection [\"" + top->uid8() + "\",\"" + deep->uid8(), 0), 0u)
        << "a section's section names the top card: " << recorder.calls[3];
    // The stored "5,6" is the part shared by the card type. The card's own part follows the comma
    // and is empty here, hence "5,6,".
    EXPECT_EQ(recorder.calls[4], "SetObjectCardGeometry [\"" + top->uid8() + "\",\"5,6,\"]");
    EXPECT_EQ(manager->findCardByInstanceName(QStringLiteral("second")), second);
    EXPECT_EQ(manager->findCardById(deep->uid()), deep);

    recorder.calls.clear();
    manager->removeCard(second, true);
    // One call for second and one for deep beneath it. The top card's window stays, with first as
    // its one remaining child.
    EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"RemoveObjectCardSection", "RemoveObjectCardSection"}));
    EXPECT_EQ(top->children().size(), 1u);
    EXPECT_EQ(second->parent(), nullptr);

    recorder.calls.clear();
    auto lone = std::make_shared<TestCard>(manager.get(), nullptr);
    ASSERT_TRUE(manager->addCard(lone, true));
    EXPECT_EQ(recorder.calls[0], "ShowObjectCard [\"" + lone->uid8() + "\",\"CARD\"]") << "no movie: two elements";
}

TEST_F(AnalysisCardTest, RemovingATopCardAsksItsPlaceThenRemovesSectionsThenTheWindow)
{
    auto top = makeTree(manager.get());
    ASSERT_TRUE(manager->addCard(top, false));
    recorder.calls.clear();
    manager->removeCard(top->uid());
    // The place has to be asked while the window still exists; after RemoveObjectCard there would
    // be nothing left to answer for it.
    EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"GetObjectCardGeometry", "RemoveObjectCardSection",
                                                         "RemoveObjectCardSection", "RemoveObjectCard"}));
    // The argument is a bare string, not an array as in the calls that add a card.
    EXPECT_EQ(recorder.calls.back(), "RemoveObjectCard \"" + top->uid8() + "\"");
    EXPECT_EQ(manager->findCardById(first->uid()), nullptr);
}

TEST_F(AnalysisCardTest, ClearSendsEachSectionOnceAndLeavesOtherManagersCards)
{
    // Declared before the manager that points to it, so it is destroyed after it.
    RecordingHud otherHud;
    AnalysisCardManager other(&otherHud, &FlarexBindableUIManager::Instance());
    auto theirs = std::make_shared<TestCard>(&other, nullptr);
    ASSERT_TRUE(other.addCard(theirs, true));
    // The registry lists the sections after their top card.
    auto top = makeTree(manager.get());
    ASSERT_TRUE(manager->addCard(top, true));
    recorder.calls.clear();
    manager->clear();
    // The sections are registered in their own right, so a clear that walked the registry without
    // care would send their removal again after the top card had already taken them along.
    EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"GetObjectCardGeometry", "RemoveObjectCardSection",
                                                         "RemoveObjectCardSection", "RemoveObjectCard"}));
    EXPECT_EQ(manager->findCardById(top->uid()), nullptr);
    EXPECT_EQ(other.findCardById(theirs->uid()), theirs);
    EXPECT_EQ(FlarexBindableUIManager::Instance().findUI(theirs->uid()), theirs);
    // Takes the card out of the process-wide registry before the local manager it was made with
    // goes out of scope.
    other.clear();
}

TEST_F(AnalysisCardTest, GeometryIsStoredAndRestoredByCardType)
{
    // For types 0 and 1 the first two numbers are shared by all cards of the type and the rest is
    // the card's own: "10,20,300,400" is split into "10,20" and "300,400". With two numbers the
    // own key is left alone, and without a comma nothing is stored. Type 3 keeps the whole answer
    // under its own key and shares nothing.
    const struct {
        int type;
        const char* answer;
        const char* shared;  // "AnalysisCard/<type>" after saving
        const char* own;     // the card's key after saving
        const char* restore; // what restoring sends
    } cases[] = {
        {0, "10,20,300,400", "10,20", "300,400", "10,20,300,400"},
        {1, "10,20", "10,20", "kept", "10,20,kept"},
        {1, "1020", "", "kept", ""},
        {3, "7,8,1,0", "", "7,8,1,0", "7,8,1,0"},
    };
    for (const auto& row : cases) {
        // Removing the group drops the keys below it too, so no row sees what the row before it
        // stored.
        settings().remove(QStringLiteral("AnalysisCard"));
        TestCard card(manager.get(), nullptr, row.type, QStringLiteral("G.swf"), QStringLiteral("g"));
        const QString own = card.settingsKey() + QStringLiteral("_") + QString::number(row.type);
        EXPECT_EQ(own, QStringLiteral("AnalysisCard/G.swf/g_") + QString::number(row.type));
        // A text no geometry could produce, so it shows whether saving wrote to the card's own key
        // or left it.
        settings().setValue(own, QStringLiteral("kept"));
        recorder.geometry = row.answer;
        card.saveGeometry();
        // A key that was never written reads as an empty string, so an empty expectation means
        // nothing was stored.
        EXPECT_EQ(settings().value(QStringLiteral("AnalysisCard/") + QString::number(row.type)).toString(),
                  QString::fromLatin1(row.shared))
            << row.answer;
        EXPECT_EQ(settings().value(own).toString(), QString::fromLatin1(row.own)) << row.answer;
        recorder.calls.clear();
        card.restoreGeometry();
        // A row with an empty restore text makes no statement about what is sent.
        if (*row.restore) {
            EXPECT_EQ(recorder.calls, std::vector<std::string>{"SetObjectCardGeometry [\"" + card.uid8() + "\",\"" +
                                                          row.restore + "\"]"})
                << row.answer;
        }
    }
}

TEST_F(AnalysisCardTest, WithNothingStoredACardOpensAtTheDefaultPlaceOverTheView)
{
    // The default place is measured from the view's right edge, so a view has to be open before
    // restoring.
    StudioView* view = showModel();
    settings().remove(QStringLiteral("AnalysisCard"));
    TestCard card(manager.get(), nullptr, 3);
    card.restoreGeometry();
    ASSERT_EQ(recorder.calls.size(), 1u);
    // The card starts 380 in from the right edge and 200 down: a view 1200 wide gives "820,200".
    EXPECT_EQ(recorder.calls[0], "SetObjectCardGeometry [\"" + card.uid8() + "\",\"" +
                                std::to_string(view->width() - 380) + ",200\"]");
}

TEST_F(AnalysisCardTest, WithoutAHudNothingIsSent)
{
    // The cards are still registered and removed as usual; without a HUD, each step that would
    // send something has to cope with the null pointer.
    AnalysisCardManager bare(nullptr, &FlarexBindableUIManager::Instance());
    auto card = std::make_shared<TestCard>(&bare, nullptr);
    ASSERT_TRUE(bare.addCard(card, true));
    card->disableFadeOut();
    bare.removeCard(card, true);
    EXPECT_EQ(FlarexBindableUIManager::Instance().findUI(card->uid()), nullptr);
}

// The real HUD: a window per top card over the view, its sections' forms
// bound to the card's bindings, its place asked and set, its close button.
TEST_F(AnalysisCardTest, TheHudShowsACardWindowOverTheView)
{
    StudioView* view = showModel();
    // A known size, large enough for the stored place 100,120 to lie inside the view.
    view->resize(1200, 800);
    kvon::HUDGizmo* gizmo = hud(view);
    ASSERT_TRUE(gizmo);
    ASSERT_TRUE(movie(view));
    // The form is found by movie and instance name, the pair makeTree gives its first section. Its
    // label carries the object name of the binding added below, and that is how the value reaches
    // it. The registration outlives this test, so it is withdrawn at the end.
    kvon::ObjectCardHost::RegisterForm("S.swf", "first", [](QWidget* parent) -> QWidget* {
        auto* form = new QWidget(parent);
        auto* label = new QLabel(form);
        label->setObjectName(QStringLiteral("answer"));
        auto* layout = new QVBoxLayout(form);
        layout->addWidget(label);
        auto* link = new QPushButton(QStringLiteral("MORE INFO MORE INFO"), form);
        link->setObjectName(QStringLiteral("link"));
        link->setFlat(true);
        layout->addWidget(link);
        return form;
    });
    AnalysisCardManager real(gizmo, &FlarexBindableUIManager::Instance());
    auto top = makeTree(&real);
    auto answer = std::make_shared<kvon::FlarexSimpleValueBinding>("answer", Dom("42"));
    first->addBinding(answer);
    settings().setValue(QStringLiteral("AnalysisCard/0"), QStringLiteral("100,120"));
    ASSERT_TRUE(real.addCard(top, true));

    QFrame* window = movie(view)->objectCards()->card(QString::fromStdWString(top->uid()));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parentWidget(), movie(view)->parentWidget()) << "a child of the view";
    EXPECT_EQ(window->pos(), QPoint(100, 120));
    auto* title = window->findChild<QLabel*>(QStringLiteral("ObjectCardTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("CARD"));
    auto* shown = window->findChild<QLabel*>(QStringLiteral("answer"));
    ASSERT_TRUE(shown) << "the section's form";
    EXPECT_EQ(shown->text(), QStringLiteral("42"));
    // Maps the lowest pixel row of the label into the window's coordinates; height() itself would
    // already be one row below the label.
    EXPECT_TRUE(window->rect().contains(shown->mapTo(window, QPoint(0, shown->height() - 1))))
        << "the window grows to hold the section added to it";
    // No events are processed before the check, so the new value has to reach the label within
    // this call.
    answer->setValue(Dom("43"), first.get(), false);
    EXPECT_EQ(shown->text(), QStringLiteral("43"));
    // Its light labels stand on its own dark ground, whatever the view beneath.
    const QImage drawn = window->grab().toImage();
    // Lightness runs from 0 to 255. The sample is taken at mid width just above the bottom edge,
    // clear of the form's text.
    EXPECT_LT(drawn.pixelColor(window->width() / 2, window->height() - 3).lightness(), 80);
    EXPECT_GT(shown->palette().color(shown->foregroundRole()).lightness(), 180);
    auto* link = window->findChild<QPushButton*>(QStringLiteral("link"));
    ASSERT_TRUE(link);
    // The button's geometry is relative to its form, so it is moved into window coordinates. With
    // the button at (9,40) in the form and (15,80) in the window, (9,40) + (15,80) - (9,40) gives
    // a grab starting at (15,80).
    const QImage linkDrawn = window->grab(link->geometry().translated(link->mapTo(window, QPoint()) - link->pos()))
                                 .toImage();
    int lit = 0;
    for (int y = 0; y < linkDrawn.height(); ++y)
        for (int x = 0; x < linkDrawn.width(); ++x)
            lit += linkDrawn.pixelColor(x, y).lightness() > 120;
    // Counting bright pixels avoids depending on the font; the long caption gives enough of them
    // when the text is drawn light.
    EXPECT_GT(lit, 20) << "a link's text shows on the dark ground";

    Dom geometry;
    gizmo->CallActionScript("GetObjectCardGeometry", Dom(top->uid8()), &geometry);
    EXPECT_EQ(geometry.asString(), "100,120,1,1");
    Dom place = Dom::Array();
    place.append(top->uid8());
    // The first number is readable and far to the right, so a HUD that applied the fields one by
    // one would have moved the window before reaching the bad one.
    place.append("99999,x,1,0");
    gizmo->CallActionScript("SetObjectCardGeometry", place);
    EXPECT_EQ(window->pos(), QPoint(100, 120)) << "an unreadable field moves nothing";
    place[1] = Dom("99999,10,1,0");
    gizmo->CallActionScript("SetObjectCardGeometry", place);
    EXPECT_EQ(window->x() + window->width(), view->width()) << "kept inside the view";
    gizmo->CallActionScript("GetObjectCardGeometry", Dom(top->uid8()), &geometry);
    // The answer holds the x the window was kept at, not the 99999 it was sent, while the last two
    // fields come back as given.
    EXPECT_EQ(geometry.asString(), QString("%1,10,1,0").arg(window->x()).toStdString());
    // A panel docked along the right edge (the property stack) pushes it aside.
    Dom reserved = Dom::Array();
    reserved.append(Dom(int64_t(400)));
    gizmo->CallActionScript("SetReservedRight", reserved);
    // In a view 1200 wide with 400 reserved, the window's right edge stands at 800.
    EXPECT_EQ(window->x() + window->width(), view->width() - 400) << "left of the docked panel";
    gizmo->CallActionScript("GetObjectCardGeometry", Dom(top->uid8()), &geometry);
    // The push is temporary and is not reported, so a place asked for while the panel is docked is
    // still the one to return to.
    EXPECT_EQ(geometry.asString(), QString("%1,10,1,0").arg(view->width() - window->width()).toStdString())
        << "its place stays the one it was given";
    reserved[0] = Dom(int64_t(0));
    gizmo->CallActionScript("SetReservedRight", reserved);
    EXPECT_EQ(window->x() + window->width(), view->width()) << "back at its place";

    // Dragging the title moves the window by as much.
    QWidget* bar = window->findChild<QWidget*>(QStringLiteral("ObjectCardTitleBar"));
    ASSERT_TRUE(bar);
    const QPoint before = window->pos();
    // Taken once in global coordinates: the bar moves along with the window, so a fixed local
    // point would mean a different place on the screen after each move.
    const QPoint grip = bar->mapToGlobal(QPoint(5, 5));
    // Events are delivered at once and the local position is worked out anew for each. The buttons
    // are those held after the event, which is why the release passes none.
    const auto mouse = [bar](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, bar->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    };
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    // To the left, because the window already stands at the view's right edge and would be held
    // there if dragged further right.
    mouse(QEvent::MouseMove, grip - QPoint(100, 0), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grip - QPoint(100, 0), Qt::NoButton);
    EXPECT_EQ(window->pos(), before - QPoint(100, 0));

    auto* close = window->findChild<QToolButton*>(QStringLiteral("ObjectCardClose"));
    ASSERT_TRUE(close);
    close->click();
    EXPECT_EQ(real.findCardById(top->uid()), nullptr);
    EXPECT_EQ(movie(view)->objectCards()->card(QString::fromStdWString(top->uid())), nullptr);
    // Closing saves the place as it was after the drag, under the key shared by type 0. window is
    // still read after the click, which holds as long as the closed window is deleted later and
    // not inside the click.
    EXPECT_EQ(settings().value(QStringLiteral("AnalysisCard/0")).toString(),
              QString("%1,10").arg(window->x()));
    // An empty factory withdraws the form, so later cards with the same movie and instance names
    // do not get it.
    kvon::ObjectCardHost::RegisterForm("S.swf", "first", {});
}

TEST_F(AnalysisCardTest, ATrailEntrySelectsItsFeatureAndOthersNothing)
{
    StudioView* view = showModel();
    const auto selection = view->Document()->GetSelectionSet();
    ASSERT_TRUE(selection);
    kvon::ClassID selectable = -1;
    // Keeps the first class the document offers, so the test does not depend on a particular class
    // id; -1 stands for none found.
    selection->getSelectableClassIDs([&selectable](kvon::ClassID id) {
        if (selectable == -1)
            selectable = id;
        return true;
    });
    ASSERT_NE(selectable, -1);

    auto bar = std::make_shared<kvon::AnalysisCardNavigationBar>(manager.get(), nullptr);
    kvon::NavigationContext context;
    context.setCurrentTitle(QStringLiteral("Span 2"));
    context.setParentTitle(QStringLiteral("Bridge"));
    // The links are reached by their place in the list: index 0 is id 11 and index 2 is id 13.
    for (int64_t id : {11, 12, 13})
        context.addSiblingLink(QStringLiteral("Span %1").arg(id), {selectable, id});
    bar->setNavContext(context);
    auto* current = static_cast<kvon::FlarexValueBindingWithEnums*>(bar->binding("navCurrent"));
    ASSERT_TRUE(current);
    // setNavContext just keeps the context; it is syncUI that carries it into the bindings.
    EXPECT_EQ(current->enums().size(), 0u) << "shown only once the bindings are brought up to date";
    bar->syncUI();
    EXPECT_EQ(current->enums().size(), 3u);
    EXPECT_EQ(current->valueAt(kvon::FlarexBindingFlags::Value).asString(), "Span 2");
    EXPECT_EQ(bar->binding("navParent")->valueAt(kvon::FlarexBindingFlags::Value).asString(), "Bridge");
    EXPECT_EQ(static_cast<kvon::FlarexValueBindingWithEnums*>(bar->binding("navChild"))->enums().size(), 0u);

    // One past the last of the three links, and one before the first. They are tried while the
    // selection is still empty, so a wrongly chosen feature would show up.
    for (int index : {3, -1}) {
        current->setValueAt(kvon::FlarexBindingFlags::Value, Dom(index), bar.get(), true);
        EXPECT_TRUE(selection->queryIsEmpty()) << index;
    }
    current->setValueAt(kvon::FlarexBindingFlags::Value, Dom(2), bar.get(), true);
    EXPECT_TRUE(selection->queryContainsOnly(selectable, 13));
}

// The view's manager shows the trail in its form, and a reloaded HUD takes
// its cards away.
TEST_F(AnalysisCardTest, TheViewsTrailIsShownAndGoesWithItsHud)
{
    StudioView* view = showModel();
    AnalysisCardManager* cards = view->AnalysisCardMan();
    ASSERT_TRUE(cards);
    // A second request returns the same manager, so cards added through one pointer are found
    // through the other.
    EXPECT_EQ(view->AnalysisCardMan(), cards);
    auto bar = std::make_shared<kvon::AnalysisCardNavigationBar>(cards, nullptr);
    kvon::NavigationContext context;
    context.setCurrentTitle(QStringLiteral("Bridge 1"));
    context.addSiblingLink(QStringLiteral("Bridge 1"), {1, 1});
    bar->setNavContext(context);
    // Brought up to date before the card is added, so its form has the trail to show from the
    // start.
    bar->syncUI();
    ASSERT_TRUE(cards->addCard(bar, true));
    QFrame* window = movie(view)->objectCards()->card(QString::fromStdWString(bar->uid()));
    ASSERT_TRUE(window);
    auto* current = window->findChild<QToolButton*>(QStringLiteral("navCurrent"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->text(), QStringLiteral("Bridge 1"));
    EXPECT_TRUE(window->findChild<QToolButton*>(QStringLiteral("navHome")));

    view->ReloadFlash();
    // The test still holds bar, so a null here means the registry let go of it, not that the card
    // died. window and current belonged to the old HUD and are not used after the reload.
    EXPECT_EQ(FlarexBindableUIManager::Instance().findUI(bar->uid()), nullptr);
    EXPECT_NE(view->AnalysisCardMan(), nullptr);
}

// An edit's undo step and signal come after the edit, on the main thread,
// and never after the document is gone; without a document nothing happens.
TEST_F(AnalysisCardTest, AnEditSignalsItsFeatureLaterAndOnlyWithADocument)
{
    // Made before any view is open, so there is no document to find, and the edit below has to
    // pass without one.
    TestCard lost(manager.get(), nullptr);
    EXPECT_EQ(lost.db(), nullptr);
    lost.UndoAndSignalFeatureChanged(QStringLiteral("Edit"));

    StudioView* view = showModel();
    TestCard card(manager.get(), nullptr);
    ASSERT_NE(card.db(), nullptr);
    std::vector<std::pair<int, int64_t>> changed;
    QObject::connect(view->Document(), &kvon::KvonDocument::FeatureChanged,
                     [&changed](int classID, int64_t id) { changed.emplace_back(classID, id); });
    // The feature the card stands for; the signal is expected to carry this same pair.
    card.setClassFeatureID({7, 42});
    card.UndoAndSignalFeatureChanged(QStringLiteral("Edit girder"));
    EXPECT_TRUE(changed.empty()) << "not inside the edit";
    // Lets the queued work run. The single entry that follows also shows that the earlier call on
    // lost left nothing waiting.
    settle();
    EXPECT_EQ(changed, (std::vector<std::pair<int, int64_t>>{{7, 42}}));
}

} // namespace
