// The manual convert tool of the roads plug-in in the studio application, on
// a model file holding a design road drawn with two street styles: its real
// panel offscreen, the content browser's picks matched to the styles, the
// conversion stored as one undo step and undone, and the refusals that store
// nothing and say why.

#include "RoadsPluginStudioFixture.h"

#include <Oriv_RoadsApp/ComponentModel/IApp.h>

#include <Framework/ActionManager.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioView.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the convert tool through the running studio. A test writes a straight design road into
// the model file, opens it, starts the tool by its action and then acts on it with style picks,
// mouse and key events, menu entries and panel buttons. Outcomes are read from the stored
// geometry, the undo message, the message bar and the class of the current tool. insertDesignRoad
// has to run before startTool, which opens the document and selects the road by the ids the insert
// filled in.
const char* const kConvertAction = "RoadComponentModel_ConvertToComponentRoad_Action_ID";

// The members are public because the refusal lambdas and pressConvert work on the fixture from
// outside the class. State passes through the fields: insertDesignRoad sets definitionClass and
// road, startTool sets context and idle, and the tests compare the current tool's class with idle
// to see that the convert tool has ended.
class ConvertToComponentRoadToolTest : public roadsplugintest::RoadsPluginStudioFixture {
public:
    // The refusal cases drive the tool through these.
    using RoadsPluginStudioFixture::currentTool;
    using RoadsPluginStudioFixture::pixelOf;

    // A straight 100-unit design road: "Street/Asphalt" to station 40, then
    // "Street/Concrete"; without `withStyles` neither zones nor a road row.
    void insertDesignRoad(bool withStyles, const kvon::Dom* components = nullptr)
    {
        // The handle is local, so this connection to the model file is gone before startTool opens
        // the document on it.
        std::unique_ptr<kvon::Database> db = modelDir.open();
        ASSERT_TRUE(db);
        QString error;
        const kvon::ClassID roadClass =
            db->AddClass(L"DesignRoad", kvon::ClassType_Road,
                         {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                          {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                          {kvon::CityFeature::_ManualStyle(), fdo::DataType_String}},
                         &error);
        ASSERT_GE(roadClass, 0) << error.toStdString();
        std::wstring guid;
        // The lambda fills in the definition's JSON, while definitionClass, road and guid come
        // back as results for the row below and for startTool. The wrapper is needed because a
        // fatal assertion inside a helper returns from that helper alone and would let this
        // function run on.
        ASSERT_NO_FATAL_FAILURE(insertStraightDefinition(
            db.get(), L"DesignRoad",
            [&](kvon::Dom& stored) {
                if (withStyles) {
                    kvon::Dom& styles = stored["Zones"].toObject()["ManualStyle"].toArray();
                    // A zone gives only its start and holds until the next one begins, so these
                    // two cover 0 to 40 and 40 to the road's end at 100. The stations double as
                    // ids, 0 and 40, which keeps the ids distinct.
                    for (const auto& [station, style] :
                         {std::pair{0.0, "Street/Asphalt"}, std::pair{40.0, "Street/Concrete"}}) {
                        kvon::Dom zone = kvon::Dom::Object();
                        zone["Station"] = station;
                        zone["Value"] = style;
                        zone["Id"] = int(station);
                        styles.append(zone);
                    }
                }
                // With a null pointer the key is left out altogether, and the tests take a missing
                // "ComponentModel" to mean that the road is not converted.
                if (components)
                    stored["ComponentModel"] = *components;
            },
            definitionClass, road, guid));
        // The road row points to its definition by guid and table name. It names a single style,
        // the first zone's; the change at station 40 is found in the zones alone.
        if (withStyles) {
            kvon::CityObject row(db.get(), roadClass);
            row.setParentGuid(guid);
            row.set(kvon::CityObject::_ParentTable(), kvon::ConstrainedDefinition::DbTableName());
            row.set(kvon::CityFeature::_ManualStyle(), fdo::Value(std::wstring(L"Street/Asphalt")));
            ASSERT_GT(row.insert(), 0);
        }
        ASSERT_TRUE(db->CommitChanges("Add road", 0));
    }
    void startTool()
    {
        ASSERT_NO_FATAL_FAILURE(shipAssemblies());
        ASSERT_NO_FATAL_FAILURE(openDocument());
        context = kvon::AppLayer::InteractionContext::GetInteractionContext();
        ASSERT_NE(context, nullptr);
        auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
        ASSERT_NE(view, nullptr);
        const kvon::Vec3d middle(500150, 5500100, 0);
        // The eye stands 300 above station 50 and looks straight down. North is passed as the up
        // vector since the view direction is vertical, so the road runs left to right across the
        // view and the clicked stations 50 and 60 fall at or near its centre.
        view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 300), middle, kvon::Vec3d(0, 1, 0)));
        // The road is selected before the action runs, so that the tool finds it when it starts.
        app->ActiveDocument()->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace,
                                                                  {{definitionClass, road}});
        // The model is activated by hand only if the selection has not already left one active;
        // lock() gives null when there is none.
        if (!kvon::AppLayer::InteractionContext::ActiveRoadModel().lock()) {
            ASSERT_TRUE(context->activateRoadModel(app->ActiveDocument()->Model()->Db(),
                                                   kvon::ClassFeatureID(definitionClass, road), false));
        }
        // Read after the selection and before the action, so it names the tool that must be
        // current again once the convert tool ends.
        idle = currentToolClass();
        app->GetActionManager().ExecuteAction(
            app->GetActionManager().FindActionByObjectName(QString::fromLatin1(kConvertAction)));
        settle();
        ASSERT_EQ(currentToolClass(), "kvon::ConvertToComponentRoadTool");
    }
    // A press and its release at the road's station, on its centreline.
    void clickAt(double station, Qt::MouseButton button = Qt::LeftButton)
    {
        // The road starts at x 500100 and runs east, so station 60 lies at x 500160 on the
        // constant y 5500100.
        const QPoint at = pixelOf(500100 + station, 5500100);
        // The events go straight to the current tool and not through the view's widget. The press
        // lists its button among the held ones, while the release has none held any more, as Qt
        // reports them.
        QMouseEvent down(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
        currentTool()->OnMouseButtonDown(&down);
        currentTool()->OnMouseButtonUp(&up);
    }
    // The right-click menu's texts, after `choose` ran with it.
    std::vector<std::string> rightClickAt(double station, const std::function<void(QMenu*)>& choose = {})
    {
        std::vector<std::string> texts;
        // Queued before the click because the menu runs its own event loop inside it: the timer
        // fires in that loop, where the menu is the active popup, and the click returns only after
        // the menu has closed.
        QTimer::singleShot(0, [&texts, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // The texts are collected before `choose` runs, since the entry it triggers may end
            // the tool.
            for (QAction* a : menu->actions())
                texts.push_back(a->text().toStdString());
            if (choose)
                choose(menu);
            // Triggering an action from code does not close its menu, so the menu is closed here
            // to end its loop and let the click return.
            menu->close();
        });
        clickAt(station, Qt::RightButton);
        return texts;
    }
    // Stands in for a pick in the content browser by emitting the HUD's own signal, so no browser
    // has to be open. The argument is the style's full name, such as "Component/Two Lane Rural",
    // while the panel shows the part after the slash.
    static void pick(const wchar_t* assembly)
    {
        auto* view = dynamic_cast<StudioView*>(StudioApp::Instance()->ActiveDocumentView());
        auto* hud = view ? qobject_cast<kvon::HUDGizmo*>(view->HUD()) : nullptr;
        ASSERT_NE(hud, nullptr);
        Q_EMIT hud->StyleSelected(assembly);
    }
    // The panel's window: the visible one showing the first step's label.
    static QWidget* panelWindow()
    {
        // The search covers all widgets of the application. The visibility test keeps a closed
        // panel from being found while its widgets still exist.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* label = qobject_cast<QLabel*>(widget);
                label && label->objectName() == QLatin1String("m_label1") && label->isVisible())
                return label->window();
        return nullptr;
    }
    static std::vector<std::string> panelTexts()
    {
        std::vector<std::string> texts;
        // Without a panel the list stays empty, so panelShows answers false instead of failing.
        if (QWidget* window = panelWindow())
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                // Buttons pad their texts; the leading blanks of labels are the panel's own.
                if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
                    texts.push_back(label->text().toStdString());
                if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
                    texts.push_back(button->text().trimmed().toStdString());
            }
        return texts;
    }
    static bool panelShows(const std::string& text)
    {
        // Kept in a local because begin and end must belong to the same vector; two calls of
        // panelTexts would return two different ones.
        const std::vector<std::string> texts = panelTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static QAbstractButton* panelButton(const char* text)
    {
        // Gives null when the panel or the button is missing, so callers assert on the result
        // before clicking. Texts are trimmed because the buttons pad them.
        if (QWidget* window = panelWindow())
            for (auto* button : window->findChildren<QAbstractButton*>())
                if (button->text().trimmed() == QLatin1String(text))
                    return button;
        return nullptr;
    }
    static QString tipText()
    {
        // Gives the contents of the first visible message bar, or an empty string when none shows,
        // so a refusal without a message fails its comparison.
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("MessageBar") && widget->isVisible())
                if (auto* text = widget->findChild<QLabel*>(QStringLiteral("m_Contents")))
                    return text->text();
        return QString();
    }
    // Presses `answer` in the modal question once it shows; a question that
    // never shows leaves `asked` false (and an unanswerable one is closed).
    static void answerQuestion(const std::shared_ptr<bool>& asked, const char* answer, int tries = 100)
    {
        // Has to be called before the step that raises the question, since a modal question blocks
        // that step in its own event loop, where this timer still fires. It looks every 20 ms and
        // re-arms itself until `tries` reaches 0: from 100 that makes 101 looks, about two
        // seconds. `asked` is shared so that a late timer still has a valid flag to hold.
        QTimer::singleShot(20, [asked, answer, tries] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                for (auto* button : modal->findChildren<QAbstractButton*>())
                    if (button->text().trimmed() == QLatin1String(answer)) {
                        *asked = true;
                        // The flag is set before the click, because the click ends the question
                        // and lets the waiting test go on.
                        button->click();
                        return;
                    }
                // A question without the wanted button is closed, so the test fails on `asked`
                // instead of waiting forever.
                modal->close();
                return;
            }
            if (tries > 0)
                answerQuestion(asked, answer, tries - 1);
        });
    }
    kvon::Dom storedGeometry() const { return storedDesignGeometry(road); }
    std::string lastStep() const
    {
        // The message may be null, which a std::string must not be built from; an empty string
        // takes its place.
        const char* text = app->ActiveDocument()->UndoMessage();
        return text ? text : "";
    }

    kvon::ClassID definitionClass = -1;
    int64_t road = -1;
    std::string idle;
    kvon::AppLayer::InteractionContext* context = nullptr;
};

TEST_F(ConvertToComponentRoadToolTest, EachStreetStyleTakesItsMatchedAssemblyInOneUndoStepThatUndoes)
{
    ASSERT_NO_FATAL_FAILURE(insertDesignRoad(true));
    ASSERT_NO_FATAL_FAILURE(startTool());
    ASSERT_NE(panelWindow(), nullptr) << "the panel opens on the road";
    for (const char* text : {"1. Choose a Style", "2. Choose a Matching Assembly", "3. Convert Settings",
                             "     Street Style", "     Assembly Style", "     Preview the matching assembly",
                             "Convert", "Cancel", "Choose an assembly"})
        EXPECT_TRUE(panelShows(text)) << text;

    // All styles are chosen first: one pick matches both.
    pick(L"Component/Two Lane Rural");
    EXPECT_TRUE(panelShows("Two Lane Rural"));
    // A click on the road chooses the style there; its own pick overrides.
    clickAt(60.0);
    // Station 60 lies past the change at 40, so this match goes to "Street/Concrete" alone and
    // "Street/Asphalt" keeps the rural assembly.
    pick(L"Component/Two Lane Urban");
    EXPECT_TRUE(panelShows("Two Lane Urban"));
    const std::vector<std::string> menu =
        rightClickAt(60.0, [](QMenu* m) { m->actions()[1]->trigger(); }); // "All Styles"
    // Comparing the whole list also proves that index 1, triggered above, really was "All Styles".
    // Both styles are chosen again now and hold different assemblies, which is why the panel shows
    // "Varied assemblies".
    EXPECT_EQ(menu, (std::vector<std::string>{"Convert", "All Styles", "Cancel"}));
    EXPECT_TRUE(panelShows("Varied assemblies"));

    // With all styles chosen and matches made, a pick asks first; Cancel keeps them.
    const auto asked = std::make_shared<bool>(false);
    // Armed before the pick, which does not return until the question is answered.
    answerQuestion(asked, "Cancel");
    pick(L"Component/Four Lane Divided");
    EXPECT_TRUE(*asked);
    EXPECT_TRUE(panelShows("Varied assemblies")) << "nothing changed";
    // Matches live in the tool until Convert; the stored road has no component model so far.
    EXPECT_FALSE(storedGeometry().has("ComponentModel"));

    // The panel's Convert stores every stretch with its assembly and ends the tool.
    QAbstractButton* convert = panelButton("Convert");
    ASSERT_NE(convert, nullptr);
    convert->click();
    settle();
    // A refused conversion explains itself in the message bar, so that text is printed if the step
    // is missing.
    EXPECT_EQ(lastStep(), "Convert to component road") << tipText().toStdString();
    EXPECT_EQ(currentToolClass(), idle);
    EXPECT_EQ(panelWindow(), nullptr) << "the panel goes with the tool";
    const kvon::Dom zones = storedGeometry()["ComponentModel"]["Zones"];
    // The zones follow the street styles: 0 to 40 for asphalt and 40 to 100, the road's full
    // length, for concrete.
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_NEAR(zones[0]["Start"].asDouble(), 0.0, 1e-9);
    EXPECT_NEAR(zones[0]["End"].asDouble(), 40.0, 1e-9);
    EXPECT_NEAR(zones[1]["End"].asDouble(), 100.0, 1e-9);
    // Rural: lanes and shoulders; urban: lanes, curbs and sidewalks.
    const auto definitions = [](const kvon::Dom& zone) {
        // Joins the definition names of a zone into one string, so that a part such as "Shoulder"
        // can be searched for and a failure prints them all.
        std::string all;
        for (size_t i = 0; i < zone["References"].size(); ++i)
            all += zone["References"][i]["definition"].asString() + ";";
        return all;
    };
    // Zone 0 must be the rural section and zone 1 the urban one, which shows that the pick at
    // station 60 replaced the match of its own stretch only.
    EXPECT_NE(definitions(zones[0]).find("Shoulder"), std::string::npos) << definitions(zones[0]);
    EXPECT_NE(definitions(zones[1]).find("Sidewalk"), std::string::npos) << definitions(zones[1]);

    app->ActiveDocument()->UndoSomething();
    settle();
    EXPECT_FALSE(storedGeometry().has("ComponentModel")) << "one undo takes the conversion back";
}

// The panel is as wide as its texts: no label is cut short.
TEST_F(ConvertToComponentRoadToolTest, EveryLabelOfThePanelHoldsItsText)
{
    ASSERT_NO_FATAL_FAILURE(insertDesignRoad(true));
    ASSERT_NO_FATAL_FAILURE(startTool());
    QWidget* window = panelWindow();
    ASSERT_NE(window, nullptr);
    // Lets the pending layout finish, so the widths read below are final.
    settle();
    int checked = 0;
    for (auto* label : window->findChildren<QLabel*>()) {
        // Hidden labels may never have been laid out, and empty ones have no text to cut.
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        ++checked;
        // The size hint is the width the label asks for to show its text whole.
        EXPECT_GE(label->width(), label->sizeHint().width())
            << label->text().toStdString() << " in a window " << window->width() << " wide";
    }
    // Without a minimum count the test would pass on a panel where no label was checked at all.
    EXPECT_GE(checked, 6) << "the steps and the three settings";
}

// The preview's width comes from the styles as the conversion lays them
// out: an assembly's section, a street style's converted one.
TEST_F(ConvertToComponentRoadToolTest, StylesGiveThePreviewTheirSectionsWidth)
{
    ASSERT_NO_FATAL_FAILURE(insertDesignRoad(true));
    ASSERT_NO_FATAL_FAILURE(startTool());
    // The definitions the assemblies lay out and the street styles, where
    // the application reads them (each question reads the library anew).
    for (const QString& kind : {QStringLiteral("ComponentDefinition"), QStringLiteral("Street")}) {
        const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/../LocalLibrary/Styles/") + kind);
        const QDir library(folder.filePath(QStringLiteral("LocalLibrary/Styles/") + kind));
        ASSERT_TRUE(library.mkpath(QStringLiteral(".")));
        for (const QString& name : shipped.entryList({QStringLiteral("*.PraxItem")}, QDir::Files)) {
            // Files already in the library stay as they are. The test is needed because
            // QFile::copy refuses to overwrite and would return false for them.
            if (!library.exists(name)) {
                ASSERT_TRUE(QFile::copy(shipped.filePath(name), library.filePath(name))) << name.toStdString();
            }
        }
    }
    // The plug-in's tool, through the interface its controller calls.
    auto* tool = dynamic_cast<kvon::ComponentModel::IApp*>(currentTool());
    // The cast gives null if the current tool does not implement the interface, so this is checked
    // before any question is put to it.
    ASSERT_NE(tool, nullptr);
    double left = 0.0, right = 0.0;
    ASSERT_TRUE(tool->sectionExtent(L"Component/Two Lane Urban", left, right));
    // Extents are signed offsets from the road's line, left negative and right positive: -5.9 and
    // 5.9 make a section 11.8 wide.
    EXPECT_NEAR(left, -5.9, 1e-6);
    EXPECT_NEAR(right, 5.9, 1e-6);
    ASSERT_TRUE(tool->sectionExtent(L"Street/Asphalt", left, right));
    // For the street style no exact width is fixed, only that its converted section reaches more
    // than one unit to either side.
    EXPECT_LT(left, -1.0);
    EXPECT_GT(right, 1.0);
    // An unknown or empty name is answered with false, which a caller can tell from a section of
    // zero width.
    EXPECT_FALSE(tool->sectionExtent(L"Street/No Such Street", left, right));
    EXPECT_FALSE(tool->sectionExtent(L"", left, right));
    QAbstractButton* cancel = panelButton("Cancel");
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    settle();
    EXPECT_EQ(currentToolClass(), idle);
}

// One way to be refused. `name` becomes part of the test's name, so it has to be unique and made
// of letters and digits; `componentRoad` stores a component model on the road beforehand; `act`
// drives the started tool; `tip` is the exact message expected.
struct Refusal {
    const char* name;
    bool componentRoad;
    std::function<void(ConvertToComponentRoadToolTest&)> act;
    const char* tip;
};

// The parameter is added beside the fixture, so the plain tests and the refusal cases share the
// same helpers.
class ConvertRefusalTest : public ConvertToComponentRoadToolTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ConvertRefusalTest, StoresNothingSaysWhyAndEndsTheTool)
{
    const Refusal& c = GetParam();
    // A component model without any zones: its presence is what makes the road a component road
    // already.
    kvon::Dom components = kvon::Dom::Object();
    components["Version"] = 1;
    components["NextId"] = 10;
    components["Zones"] = kvon::Dom::Array();
    components["Decorations"] = kvon::Dom::Array();
    ASSERT_NO_FATAL_FAILURE(insertDesignRoad(true, c.componentRoad ? &components : nullptr));
    ASSERT_NO_FATAL_FAILURE(startTool());
    ASSERT_NE(panelWindow(), nullptr);
    // Both baselines are taken after the tool has started, so the comparison covers only what
    // `act` does.
    const std::string before = storedGeometry().ToJson();
    const std::string stepBefore = lastStep();
    c.act(*this);
    settle();
    EXPECT_EQ(storedGeometry().ToJson(), before) << "nothing stored";
    EXPECT_EQ(lastStep(), stepBefore);
    // Read after the tool has ended: the message has to stay visible longer than the tool that
    // raised it.
    EXPECT_EQ(tipText().toStdString(), c.tip);
    EXPECT_EQ(currentToolClass(), idle) << "the tool ends";
}

// A void function, as ASSERT_NE requires, and a free one, so that the lambdas without captures can
// call it.
void pressConvert(ConvertToComponentRoadToolTest&)
{
    QAbstractButton* convert = ConvertToComponentRoadToolTest::panelButton("Convert");
    ASSERT_NE(convert, nullptr);
    convert->click();
}

// The last argument names the cases, so the first one runs as
// Refusals/ConvertRefusalTest.StoresNothingSaysWhyAndEndsTheTool/NoAssemblyChosen.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ConvertRefusalTest,
    ::testing::Values(
        Refusal{"NoAssemblyChosen", false,
                [](ConvertToComponentRoadToolTest& t) {
                    // Return asks for the conversion without the panel's button, here before any
                    // assembly was picked.
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    t.currentTool()->OnKeyDown(&key);
                },
                "Choose an assembly for the road first."},
        Refusal{"OneStyleLeftWithout", false,
                [](ConvertToComponentRoadToolTest& t) {
                    // The click narrows the choice to the concrete stretch, so the pick leaves
                    // asphalt without a match and the message has to name it.
                    t.clickAt(60.0);
                    ConvertToComponentRoadToolTest::pick(L"Component/Two Lane Urban");
                    pressConvert(t);
                },
                "Choose an assembly for the street style \"Street/Asphalt\"."},
        Refusal{"AnAssemblyThatDoesNotRead", false,
                [](ConvertToComponentRoadToolTest& t) {
                    // The name matches no assembly. Neither the Convert button nor a key is used
                    // here; the mouse alone leads to the refusal.
                    ConvertToComponentRoadToolTest::pick(L"Component/No Such Assembly");
                    QMouseEvent twice(QEvent::MouseButtonDblClick, t.pixelOf(500160, 5500100), Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
                    t.currentTool()->OnMouseButtonDoubleClick(&twice);
                    t.clickAt(60.0);
                },
                "The assembly \"Component/No Such Assembly\" cannot be read."},
        Refusal{"AComponentRoadAlready", true,
                [](ConvertToComponentRoadToolTest& t) {
                    // A readable assembly is matched to both styles, so the stored component model
                    // is the only ground left for refusing.
                    ConvertToComponentRoadToolTest::pick(L"Component/Two Lane Urban");
                    pressConvert(t);
                },
                "The road is a component road already."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ConvertToComponentRoadToolTest, ARoadWithoutStreetStylesGetsNoPanel)
{
    // Without zones and a road row there is nothing to match, yet the tool still starts: startTool
    // checks its class, and a message takes the panel's place.
    ASSERT_NO_FATAL_FAILURE(insertDesignRoad(false));
    ASSERT_NO_FATAL_FAILURE(startTool());
    EXPECT_EQ(panelWindow(), nullptr);
    EXPECT_EQ(tipText().toStdString(), "Select a road drawn with street styles to convert.");
    // Without a panel the menu still runs; Cancel gives the tool up.
    const std::vector<std::string> menu = rightClickAt(50.0, [](QMenu* m) { m->actions()[2]->trigger(); });
    // The full list also confirms that index 2, triggered above, is "Cancel".
    EXPECT_EQ(menu, (std::vector<std::string>{"Convert", "All Styles", "Cancel"}));
    settle();
    EXPECT_EQ(currentToolClass(), idle);
}

} // namespace

namespace {

// The document is closed with neither Convert nor Cancel pressed, so the panel has to go without
// the user ending the tool.
TEST_F(ConvertToComponentRoadToolTest, ClosingTheModelWithTheToolsPanelOpenEndsTheToolCleanly)
{
    ASSERT_NO_FATAL_FAILURE(insertDesignRoad(true));
    ASSERT_NO_FATAL_FAILURE(startTool());
    ASSERT_NE(panelWindow(), nullptr);
    closeDocument();
    settle();
    EXPECT_EQ(panelWindow(), nullptr);
}

} // namespace
