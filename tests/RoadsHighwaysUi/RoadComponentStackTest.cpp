// The property stack of a sub-selected component of a component road, in
// the real studio window with the roads plug-in loaded as the application
// loads it: the dock shows the component's own rows (a lane, a curb and
// gutter, a decoration), a value typed there is checked by the stack's
// validators and stored in the road as one undo step, and an undo brings
// the old value back into the row. A decoration's dimensions wait for the
// user to confirm them, and its part row shows the part's picture.

#include "RoadsPluginStudioFixture.h"
#include "StackRowSupport.h"

#include <Framework/ActionManager.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/CanvasUI/HUDMovie.h>
#include <Studio/StudioView.h>
#include <Styles/MaterialStyle.h>
#include <Styles/StyleManager.h>
#include <UIPlatform/API/Qt/ImageListViewQWidget.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/Qt/StylePreviewControlQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>

#include <Styles/parametric/CatalogManager.h>

#include <string>

namespace {

using namespace stackrows;

// One zone over 0..100: lane (10), curb and gutter (11) on the left, lane
// (12) and a median over the centreline (13) on the right; a decoration
// (20) from 10 to 20.
kvon::Dom rcstComponents()
{
    kvon::Dom components = kvon::Dom::Object();
    components["Version"] = 1;
    components["NextId"] = 100;
    kvon::Dom zone = kvon::Dom::Object();
    zone["Start"] = 0.0;
    zone["End"] = 100.0;
    kvon::Dom& references = zone["References"].toArray();
    const struct {
        const char* definition;
        const char* side;
        int id;
    } parts[] = {{"ComponentDefinition/Lane", "left", 10},
                 {"ComponentDefinition/Curb & Gutter", "left", 11},
                 {"ComponentDefinition/Lane", "right", 12}};
    for (const auto& p : parts) {
        kvon::Dom r = kvon::Dom::Object();
        r["definition"] = p.definition;
        r["side"] = p.side;
        r["id"] = p.id;
        references.append(r);
    }
    // A median (13) laid over the centreline, as a divided road has it.
    kvon::Dom median = kvon::Dom::Object();
    median["definition"] = "ComponentDefinition/Sloped Median";
    median["side"] = "right";
    median["offset"] = -2.0;
    median["width"] = 4.0;
    median["id"] = 13;
    references.append(median);
    components["Zones"].toArray().append(zone);
    kvon::Dom decoration = kvon::Dom::Object();
    decoration["Id"] = 20;
    decoration["Style"] = "Decoration/Street Tree";
    decoration["Size"] = 1.5;
    decoration["Start"] = 10.0;
    decoration["End"] = 20.0;
    decoration["Offset"] = 4.0;
    components["Decorations"].toArray().append(decoration);
    return components;
}

class RoadComponentStackTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The shipped panel layouts and component definitions, where the application reads them.
        const struct {
            QString from;
            QString to;
        } copies[] = {
            {QStringLiteral(ORIV_SHIPPED_RESOURCES "/styles/panels"), QStringLiteral("Resources/styles/panels")},
            {oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/ComponentDefinition",
             QStringLiteral("LocalLibrary/Styles/ComponentDefinition")},
        };
        for (const auto& c : copies) {
            const QDir shipped(c.from);
            for (const QString& name : shipped.entryList(QDir::Files)) {
                QFile file(shipped.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                writeFile(c.to + "/" + name, file.readAll());
            }
        }
        // The decoration's style keeps a picture beside it.
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        writeFile(QStringLiteral("LocalLibrary/Styles/Decoration/Street Tree.png"), png);
        ASSERT_NO_FATAL_FAILURE(insertComponentRoad(rcstComponents(), definitionClass, road));
        ASSERT_NO_FATAL_FAILURE(openDocument());
        ASSERT_TRUE(kvon::StackFeature::IsFeatureEnabled());
        doc = app->ActiveDocument();
        context = doc->GetInteractionContext();
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override
    {
        kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        RoadsPluginStudioFixture::TearDown();
        kvon::StackFeature::SetFeatureEnabled(false);
    }

    // As a click on a component does: the road selected and active, the part sub-selected.
    void subSelect(int64_t part)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {{definitionClass, road}});
        if (!kvon::AppLayer::InteractionContext::ActiveRoadModel().lock()) {
            ASSERT_TRUE(context->activateRoadModel(doc->Model()->Db(), kvon::ClassFeatureID(definitionClass, road),
                                                   false));
        }
        context->setActiveRoadModelSubSelection(kvon::ObjectInfo(definitionClass, road, part), nullptr);
        context->fireComponentRoadSubSelectionChanged();
        settle();
    }
    // The stack shows and binds its rows on a short timer after each change.
    static void settle()
    {
        for (int i = 0; i < 6; ++i)
            QTest::qWait(10);
    }
    // The road's stored components.
    kvon::Dom storedComponents() const
    {
        kvon::ConstrainedDefinition definition(doc->Model()->Db());
        EXPECT_TRUE(definition.queryID(road));
        const kvon::Dom geometry =
            kvon::Dom::FromJson(definition.get(kvon::DesignGeometryFeaturizerBase::_DesignGeometry()).AsUtf8());
        definition.endQuery();
        return geometry["ComponentModel"];
    }
    // The stored override of the curb's attribute; null when none is stored.
    kvon::Dom storedCurb(const char* attribute) const
    {
        return storedComponents()["Zones"][0]["References"][1]["attributes"][attribute];
    }
    kvon::Dom storedDecoration(const char* member) const { return storedComponents()["Decorations"][0][member]; }
    std::string undoText() const { return doc->UndoMessage() ? doc->UndoMessage() : ""; }

    kvon::KvonDocument* doc = nullptr;
    kvon::AppLayer::InteractionContext* context = nullptr;
    kvon::ClassID definitionClass = -1;
    int64_t road = -1;
};

// The row's editor takes a text and loses its focus, as when the user
// leaves it without Enter (no key or window activation reaches the card).
void typeAndLeave(const QString& title, const QString& text)
{
    auto* r = row(title);
    ASSERT_NE(r, nullptr) << title.toStdString();
    auto* edit = r->valueEditor();
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    QCoreApplication::processEvents();
}

// Visible widgets of that object name.
QList<QWidget*> rcstShownNamed(const char* name)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            found << widget;
    return found;
}

QString rcstTipText()
{
    for (QWidget* bar : rcstShownNamed("MessageBar"))
        if (auto* text = bar->findChild<QLabel*>(QStringLiteral("m_Contents")))
            return text->text();
    return QString();
}

// Image cards shown over the window.
QList<QWidget*> rcstShownCards()
{
    QList<QWidget*> cards;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == "kvon::RowImageQWidget")
            cards << widget;
    return cards;
}

// The visible style row of that title.
kvon::uiplatform::qt::StylePreviewControlQWidget* rcstStyleRow(const QString& title)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::StylePreviewControlQWidget*>(widget);
            row && row->isVisible() && row->getTitle() == title.toStdString())
            return row;
    return nullptr;
}

// The open picker's grid of styles.
QListView* rcstShownStyleGrid()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* grid = dynamic_cast<kvon::uiplatform::qt::ImageListViewQWidget*>(widget); grid && grid->isVisible())
            return grid->listView();
    return nullptr;
}

// The stack's shared panels live as long as the process's UI platform, not
// the test's window: one test drives the stack through its phases.
TEST_F(RoadComponentStackTest, TheDockShowsTheSubSelectedPartAndStoresACheckedValueOrAConfirmedDecorationAsOneUndoStep)
{
    EXPECT_TRUE(shown(QStringLiteral("Curb Height")).isEmpty()) << "nothing sub-selected";

    // Each kind of part brings its own rows.
    const struct {
        int64_t part;
        const char* row;
        const char* text;
        const char* absent;
    } parts[] = {
        {10, "Cross Slope", "", "Curb Height"},
        {20, "Offset", "4.00 m", "Width"},
        {11, "Curb Height", "0.15 m", "Cross Slope"},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.row);
        ASSERT_NO_FATAL_FAILURE(subSelect(p.part));
        ASSERT_TRUE(oriv::test::waitFor([&] { return !shown(QLatin1String(p.row)).isEmpty(); }));
        if (*p.text) {
            EXPECT_EQ(shown(QLatin1String(p.row)), QLatin1String(p.text));
        }
        EXPECT_TRUE(shown(QLatin1String(p.absent)).isEmpty());
    }
    EXPECT_EQ(shown(QStringLiteral("Component")), QStringLiteral("Curb & Gutter"));
    EXPECT_EQ(shown(QStringLiteral("Side")), QStringLiteral("Left"));
    EXPECT_EQ(shown(QStringLiteral("Width")), QStringLiteral("0.60 m"));

    // The curb's height may not pass its depth (0.45 m), its gutter drop
    // stays within 0.01 m and the depth: refused values store nothing.
    const struct {
        const char* row;
        const char* attribute;
        const char* typed;
        bool stored;
    } edits[] = {
        {"Curb Height", "curbHeight", "0.4501", false},
        {"Curb Height", "curbHeight", "0.45", true},
        {"Curb Height", "curbHeight", "-0.01", false},
        {"Gutter Drop", "gutterDrop", "0.0099", false},
        {"Gutter Drop", "gutterDrop", "0.02", true},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string(e.row) + " " + e.typed);
        const std::string before = storedCurb(e.attribute).ToJson();
        const std::string undoBefore = doc->UndoMessage() ? doc->UndoMessage() : "";
        ASSERT_NO_FATAL_FAILURE(type(QLatin1String(e.row), QLatin1String(e.typed)));
        settle();
        if (e.stored) {
            EXPECT_DOUBLE_EQ(storedCurb(e.attribute).asDouble(), QByteArray(e.typed).toDouble());
            EXPECT_STREQ(doc->UndoMessage(), "Edit road component");
        } else {
            EXPECT_EQ(storedCurb(e.attribute).ToJson(), before);
            EXPECT_EQ(doc->UndoMessage() ? doc->UndoMessage() : "", undoBefore);
        }
    }

    // One undo takes the drop back, into the row as well, and leaves the
    // height; the curb stays sub-selected.
    doc->UndoSomething();
    settle();
    EXPECT_TRUE(storedCurb("gutterDrop").isNull());
    EXPECT_DOUBLE_EQ(storedCurb("curbHeight").asDouble(), 0.45);
    EXPECT_TRUE(context->isRoadComponentSubSelected());
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Gutter Drop")) == QLatin1String("0.03 m"); }))
        << shown(QStringLiteral("Gutter Drop")).toStdString();

    // The curb has no dimension panels; a decoration has its size and offset there.
    EXPECT_TRUE(shown(QStringLiteral("Offset")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(subSelect(20));
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Offset")) == QLatin1String("4.00 m"); }))
        << shown(QStringLiteral("Offset")).toStdString();
    EXPECT_FALSE(shown(QStringLiteral("Size")).isEmpty());

    // Values typed and left wait, with the tip that says how to go on.
    const std::string undoBeforeDimensions = undoText();
    ASSERT_NO_FATAL_FAILURE(typeAndLeave(QStringLiteral("Offset"), QStringLiteral("5.5")));
    ASSERT_NO_FATAL_FAILURE(typeAndLeave(QStringLiteral("Size"), QStringLiteral("2")));
    settle();
    EXPECT_TRUE(oriv::test::waitFor([] {
        return rcstTipText()
               == QLatin1String("Hit ENTER or click away from the card to regenerate the scene. Hit ESCAPE to cancel.");
    })) << rcstTipText().toStdString();
    EXPECT_DOUBLE_EQ(storedDecoration("Offset").asDouble(), 4.0);
    EXPECT_EQ(undoText(), undoBeforeDimensions);

    // Escape gives the stored values back and commits nothing.
    kvon::uiplatform::stack::Stack* stack = kvon::uiplatform::stack::Stack::Instance();
    ASSERT_NE(stack, nullptr);
    stack->panelEscapeKeyReleased.emit(true);
    settle();
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Offset")) == QLatin1String("4.00 m"); }))
        << shown(QStringLiteral("Offset")).toStdString();
    EXPECT_EQ(undoText(), undoBeforeDimensions);

    // Typed again (the part sub-selected anew on the way), a click away from
    // the card saves both as one step.
    ASSERT_NO_FATAL_FAILURE(subSelect(20));
    ASSERT_NO_FATAL_FAILURE(subSelect(20));
    ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Offset")).isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(typeAndLeave(QStringLiteral("Offset"), QStringLiteral("5.5")));
    ASSERT_NO_FATAL_FAILURE(typeAndLeave(QStringLiteral("Size"), QStringLiteral("2")));
    settle();
    stack->panelWindowDeactivated.emit(true);
    settle();
    EXPECT_DOUBLE_EQ(storedDecoration("Offset").asDouble(), 5.5);
    EXPECT_DOUBLE_EQ(storedDecoration("Size").asDouble(), 2.0);
    EXPECT_EQ(undoText(), "Edit road component");
    doc->UndoSomething();
    settle();
    EXPECT_DOUBLE_EQ(storedDecoration("Offset").asDouble(), 4.0) << "one step for both";
    EXPECT_DOUBLE_EQ(storedDecoration("Size").asDouble(), 1.5);

    // Enter in the card saves at once.
    ASSERT_NO_FATAL_FAILURE(subSelect(20));
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Offset")) == QLatin1String("4.00 m"); }))
        << shown(QStringLiteral("Offset")).toStdString();
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Offset"), QStringLiteral("6")));
    settle();
    EXPECT_DOUBLE_EQ(storedDecoration("Offset").asDouble(), 6.0);
    EXPECT_EQ(undoText(), "Edit road component");
    doc->UndoSomething();
    settle();

    // The part row names the part and shows its picture.
    ASSERT_NO_FATAL_FAILURE(subSelect(20));
    kvon::LinkImageQWidget* part = nullptr;
    ASSERT_TRUE(oriv::test::waitFor([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* found = dynamic_cast<kvon::LinkImageQWidget*>(w); found && found->isVisible())
                part = found;
        return part != nullptr;
    }));
    auto* link = part->findChild<QPushButton*>(QStringLiteral("m_pushButtonLeft"));
    auto* image = part->findChild<QPushButton*>(QStringLiteral("m_pushButtonRight"));
    ASSERT_TRUE(link && image);
    EXPECT_EQ(link->text().trimmed(), QStringLiteral("Decoration/Street Tree"));
    EXPECT_FALSE(image->icon().isNull());
    // The picture opens a card with the part's larger picture over the
    // window; a second click gives a new card in its place.
    EXPECT_TRUE(rcstShownCards().isEmpty());
    QTest::mouseClick(image, Qt::LeftButton);
    settle();
    EXPECT_EQ(rcstShownCards().size(), 1);
    QTest::mouseClick(image, Qt::LeftButton);
    settle();
    EXPECT_EQ(rcstShownCards().size(), 1) << "the first card gave way";
    // The link opens the browser; a part picked there becomes the
    // decoration's part in one step.
    const auto browserShown = [this] {
        auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
        auto* hud = view ? qobject_cast<kvon::HUDGizmo*>(view->HUD()) : nullptr;
        auto* movie = hud ? dynamic_cast<kvon::HUDMovie*>(hud->Movie()) : nullptr;
        return movie && movie->isPanelShown(kvon::HUDGizmo::PANEL_CONTENT_BROWSER);
    };
    QTest::mouseClick(link, Qt::LeftButton);
    settle();
    EXPECT_TRUE(browserShown());
    Q_EMIT doc->SelectedStyleChanged(std::string("Decoration/Street Lamp"));
    settle();
    EXPECT_EQ(storedDecoration("Style").asString(), "Decoration/Street Lamp");
    EXPECT_EQ(undoText(), "Edit road component");
    EXPECT_TRUE(rcstShownCards().isEmpty()) << "a pick closes the card";
    EXPECT_TRUE(oriv::test::waitFor([&] { return !browserShown(); })) << "and the browser";

    // A lane's material: the picker offers the model's materials only (not
    // its road or component styles), and a pick is the lane's own
    // material, one step.
    kvon::StyleManager* styles = doc->GetStylesWrapper().getStyleManager();
    ASSERT_NE(styles, nullptr);
    kvon::MaterialStyle paint;
    paint.uri = L"xC01020FF";
    ASSERT_TRUE(styles->addStyle(L"Material/Red Paint", paint));
    ASSERT_NO_FATAL_FAILURE(subSelect(12));
    kvon::uiplatform::qt::StylePreviewControlQWidget* material = nullptr;
    ASSERT_TRUE(oriv::test::waitFor([&] { return (material = rcstStyleRow(QStringLiteral("Material"))) != nullptr; }));
    QTest::mouseClick(material->manageButton(), Qt::LeftButton);
    settle();
    QListView* offered = rcstShownStyleGrid();
    ASSERT_NE(offered, nullptr);
    ASSERT_EQ(offered->model()->rowCount(), 1);
    // Offscreen the tiles get no size of their own: the pick selects the tile as a click does.
    offered->selectionModel()->select(offered->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    settle();
    EXPECT_EQ(storedComponents()["Zones"][0]["References"][2]["style"].asString(), "Material/Red Paint");
    EXPECT_EQ(undoText(), "Edit road component");
    doc->UndoSomething();
    settle();
    EXPECT_TRUE(storedComponents()["Zones"][0]["References"][2]["style"].isNull());

    // A material that fails its own checks is refused with its problems:
    // the lane keeps its material, no step.
    kvon::MaterialStyle gone;
    gone.uri = L"Textures/Gone.png"; // no such file
    gone.texParams.size = kvon::Vec<2, double>(1.0, 1.0);
    ASSERT_TRUE(styles->addStyle(L"Material/Gone Texture", gone));
    const std::string undoBeforeBlank = undoText();
    ASSERT_NO_FATAL_FAILURE(subSelect(12));
    ASSERT_TRUE(oriv::test::waitFor([&] { return (material = rcstStyleRow(QStringLiteral("Material"))) != nullptr; }));
    QTest::mouseClick(material->manageButton(), Qt::LeftButton);
    settle();
    offered = rcstShownStyleGrid();
    ASSERT_NE(offered, nullptr);
    int blankRow = -1;
    for (int row = 0; row < offered->model()->rowCount(); ++row)
        if (offered->model()->index(row, 0).data(Qt::ToolTipRole).toString() == QLatin1String("Material/Gone Texture"))
            blankRow = row;
    ASSERT_GE(blankRow, 0);
    offered->selectionModel()->select(offered->model()->index(blankRow, 0), QItemSelectionModel::ClearAndSelect);
    settle();
    EXPECT_TRUE(storedComponents()["Zones"][0]["References"][2]["style"].isNull());
    EXPECT_EQ(undoText(), undoBeforeBlank);
    EXPECT_TRUE(oriv::test::waitFor([] {
        return rcstTipText() == QLatin1String("The style Material/Gone Texture cannot be applied:\nInvalid effect definition.");
    })) << rcstTipText().toStdString();

    // Without the component tool (its command off, so a sub-selection
    // starts none) the stack stores the value itself. A step the model file
    // refuses puts the row back and says so; with steps recorded again the
    // same value is one step.
    context->setActiveRoadModelSubSelection(kvon::ObjectInfo(), nullptr);
    settle();
    QAction* editTool = app->GetActionManager().FindActionByObjectName(
        QStringLiteral("RoadComponentModel_EditRoadComponents_Action_ID"));
    ASSERT_NE(editTool, nullptr);
    editTool->setEnabled(false);
    ASSERT_NO_FATAL_FAILURE(subSelect(11));
    ASSERT_NE(currentToolClass(), "kvon::ComponentRoadEditTool");
    ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Gutter Drop")).isEmpty(); }));
    const kvon::Dom beforeRefusal = storedComponents();
    const std::string undoBeforeRefusal = undoText();
    fdo::Database& file = doc->Model()->Db()->WriterConnection();
    ASSERT_TRUE(file.Exec("CREATE TEMP TRIGGER rcst_refuse_steps BEFORE INSERT ON kvon_undo "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Gutter Drop"), QStringLiteral("0.02")));
    settle();
    EXPECT_EQ(storedComponents(), beforeRefusal) << "the row as it was";
    EXPECT_EQ(undoText(), undoBeforeRefusal) << "no step";
    EXPECT_TRUE(oriv::test::waitFor([] { return rcstTipText() == QLatin1String("The change could not be recorded."); }))
        << rcstTipText().toStdString();
    ASSERT_TRUE(file.Exec("DROP TRIGGER rcst_refuse_steps"));
    ASSERT_NO_FATAL_FAILURE(subSelect(11));
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Gutter Drop")) == QLatin1String("0.03 m"); }))
        << shown(QStringLiteral("Gutter Drop")).toStdString();
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Gutter Drop"), QStringLiteral("0.02")));
    settle();
    EXPECT_DOUBLE_EQ(storedCurb("gutterDrop").asDouble(), 0.02);
    EXPECT_EQ(undoText(), "Edit road component");
    doc->UndoSomething();
    settle();
    EXPECT_EQ(storedComponents(), beforeRefusal);
    editTool->setEnabled(true);

    // Under feet the rows are built anew, and that changes nothing in the
    // road; a typed 1 is 0.3048 m, within the depth.
    const std::string undoBefore = doc->UndoMessage() ? doc->UndoMessage() : "";
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    Q_EMIT app->UnitsChanged();
    settle();
    EXPECT_EQ(doc->UndoMessage() ? doc->UndoMessage() : "", undoBefore);
    EXPECT_TRUE(storedCurb("depth").isNull()) << "no rounded value written back";
    ASSERT_NO_FATAL_FAILURE(subSelect(11));
    ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Curb Height")).isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Curb Height"), QStringLiteral("1")));
    settle();
    EXPECT_NEAR(storedCurb("curbHeight").asDouble(), 0.3048, 1e-9);

    // Nothing sub-selected: the component stack lets go.
    context->setActiveRoadModelSubSelection(kvon::ObjectInfo(), nullptr);
    context->fireComponentRoadSubSelectionChanged();
    settle();
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Curb Height")).isEmpty(); }));
}



// A decoration catalogue loaded again rebuilds the sub-selected part's
// panels from the road; another catalogue leaves them as they are.
TEST_F(RoadComponentStackTest, AReloadedDecorationCatalogueRebuildsThePanels)
{
    namespace catalog = kvon::ParametricPartCatalog;
    ASSERT_NO_FATAL_FAILURE(subSelect(20));
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Offset")) == QLatin1String("4.00 m"); }))
        << shown(QStringLiteral("Offset")).toStdString();
    ASSERT_NO_FATAL_FAILURE(typeAndLeave(QStringLiteral("Offset"), QStringLiteral("5.5")));
    settle();
    const QString pending = shown(QStringLiteral("Offset"));
    ASSERT_NE(pending, QLatin1String("4.00 m")) << "typed, not yet saved";

    catalog::CatalogManager manager(L"", L"", L"", catalog::CatalogManager::S_DECORATION_CONTENT_DOMAIN);
    manager.LoadNewCatalog(L"", catalog::Deck);
    settle();
    EXPECT_EQ(shown(QStringLiteral("Offset")), pending) << "not the decoration catalogue";
    manager.LoadNewCatalog(L"", catalog::Decoration);
    settle();
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Offset")) == QLatin1String("4.00 m"); }))
        << shown(QStringLiteral("Offset")).toStdString();
    EXPECT_DOUBLE_EQ(storedDecoration("Offset").asDouble(), 4.0) << "a rebuild saves nothing";
    // Told again for a second reload of the same catalogue.
    ASSERT_NO_FATAL_FAILURE(typeAndLeave(QStringLiteral("Offset"), QStringLiteral("5.5")));
    settle();
    catalog::CatalogManager another(L"", L"", L"", catalog::CatalogManager::S_DECORATION_CONTENT_DOMAIN);
    another.LoadNewCatalog(L"", catalog::Decoration);
    settle();
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Offset")) == QLatin1String("4.00 m"); }));
}

// A median over the centreline gets the attached layout, with the side it
// belongs to among its choices; a lane beside the centreline does not.
TEST_F(RoadComponentStackTest, AMedianOverTheCentrelineShowsItsCentrelineAttachment)
{
    const QString title = QStringLiteral("Centerline Attachment");
    ASSERT_NO_FATAL_FAILURE(subSelect(13));
    kvon::LabeledDropdownQWidget* line = nullptr;
    ASSERT_TRUE(oriv::test::waitFor([&] { return (line = dropdownTitled(title)) != nullptr; }));
    EXPECT_EQ(line->selectedItemLabel()->text(), QStringLiteral("Right"));
    EXPECT_EQ(shown(QStringLiteral("Component")), QStringLiteral("Sloped Median"));
    QTest::mousePress(line->dropdownButton(), Qt::LeftButton, Qt::NoModifier, line->dropdownButton()->rect().center());
    QCoreApplication::processEvents();
    QStringList entries;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::DropdownRowQWidget*>())
            for (auto* label : row->findChildren<QLabel*>())
                if (row->isVisible() && !label->text().isEmpty())
                    entries << label->text();
    entries.removeDuplicates();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Left"), QStringLiteral("Right")}));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : line, Qt::Key_Escape);
    settle();

    ASSERT_NO_FATAL_FAILURE(subSelect(12));
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Side")) == QLatin1String("Right"); }));
    EXPECT_EQ(dropdownTitled(title), nullptr) << "a lane beside the centreline";
}

} // namespace
