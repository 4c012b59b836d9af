// The property stack of a roundabout in the real studio window with the
// roads plug-in loaded as the application loads it: a selected roundabout
// shows its panels, the roundel and arm contexts show theirs, an edit is one
// undo step stored in the junction's record and undone, refused values store
// nothing, a change of display units rebuilds the rows, and the junction-type
// picker converts the junction into an intersection in one undoable step.

#include "RoadsPluginStudioFixture.h"
#include "StackRowSupport.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <UIPlatform/API/Qt/ImageListViewQWidget.h>
#include <UIPlatform/API/Qt/LabeledDoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Qt/StylePreviewControlQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoundaboutModel.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QTest>
#include <QToolTip>

#include <cmath>

namespace {

using namespace stackrows;
using kvon::ClassFeatureID;
using kvon::Vec3d;
using SpinRow = kvon::uiplatform::qt::LabeledDoubleSpinBoxQWidget;
using PickerRow = kvon::uiplatform::qt::StylePreviewControlQWidget;

class RoundaboutPropertyStackTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(writeRoundabout());
        ASSERT_NO_FATAL_FAILURE(openDocument());
        ASSERT_TRUE(kvon::StackFeature::IsFeatureEnabled());
        doc = app->ActiveDocument();
        // Rows are editable under the edit tool.
        kvon::KvonView* view = app->ActiveDocumentView();
        ASSERT_NE(view, nullptr);
        view->enableEditing(true);
        ASSERT_TRUE(dynamic_cast<kvon::EditTool*>(view->GetToolManager()->CurrentTool()));
    }
    void TearDown() override
    {
        kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        kvon::AssetSelectionContextService::Instance()->reset();
        RoadsPluginStudioFixture::TearDown();
        kvon::StackFeature::SetFeatureEnabled(false);
    }

    // Four arms round a roundel of radii 15 (inscribed circle), 10 (apron)
    // and 8 (island) whose centre sits 1.5 east and 2.25 south of the
    // junction point, named "Ring Road".
    void writeRoundabout()
    {
        std::unique_ptr<kvon::Database> db = modelDir.open();
        ASSERT_TRUE(db) << modelDir.error.toStdString();
        std::vector<kvon::RoundaboutModel::ArmSpec> arms;
        for (const double degrees : {0.0, 90.0, 180.0, 270.0}) {
            kvon::RoundaboutModel::ArmSpec arm;
            arm.direction = Vec3d(std::cos(degrees * M_PI / 180.0), std::sin(degrees * M_PI / 180.0), 0.0);
            arms.push_back(arm);
        }
        QString error;
        const auto model = kvon::RoundaboutModel::Create(db.get(), 0, Vec3d(500050, 5500050, 0), arms, {}, &error);
        ASSERT_TRUE(model) << error.toStdString();
        junction = model->id();
        ASSERT_TRUE(model->setAttribute("Name", L"Ring Road"));
        ASSERT_TRUE(model->roundelManip()->setCentre(Vec3d(500050 + 1.5, 5500050 - 2.25, 0)));
        ASSERT_TRUE(model->updater()->apply());
    }
    QJsonObject record() const
    {
        kvon::DatabaseTable table(doc->Model()->Db(), junction.classID);
        EXPECT_TRUE(table.queryID(junction.featureID));
        const std::wstring text = table.get(kvon::IntersectionModel::_JunctionData()).AsString();
        return QJsonDocument::fromJson(QString::fromStdWString(text).toUtf8()).object();
    }
    QString storedAttribute(const char* key) const
    {
        return record().value(QStringLiteral("attributes")).toObject().value(QLatin1String(key)).toString();
    }
    double storedIcdRadius() const { return record().value(QStringLiteral("icdRadius")).toDouble(); }
    QString undoText() const { return QString::fromLatin1(doc->UndoMessage()); }
    void publish(const QString& path, QMap<QString, QVariant> params)
    {
        params.insert(QStringLiteral("cid"), int(junction.classID));
        params.insert(QStringLiteral("fid"), qlonglong(junction.featureID));
        kvon::AssetSelectionContextService::Instance()->changeContext(path, params);
        QCoreApplication::processEvents();
    }
    template <class Row>
    static Row* widgetTitled(const QString& title)
    {
        QWidget* column = kvon::uiplatform::stack::Stack::Instance()->getQWidget();
        for (QWidget* child : column->findChildren<QWidget*>())
            if (auto* r = dynamic_cast<Row*>(child); r && r->titleLabel()->text() == title && r->isVisibleTo(column))
                return r;
        return nullptr;
    }
    static void spin(const QString& title, const QString& text)
    {
        SpinRow* row = widgetTitled<SpinRow>(title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        row->spinBox()->setFocus();
        row->spinBox()->selectAll();
        QTest::keyClicks(row->spinBox(), text);
        QTest::keyClick(row->spinBox(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The junction-type picker's flyout, open: its image list.
    static QListView* openJunctionTypes()
    {
        PickerRow* picker = widgetTitled<PickerRow>(QStringLiteral("Junction Type"));
        if (!picker)
            return nullptr;
        QTest::mouseClick(picker->manageButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* child : top->findChildren<QWidget*>())
                if (auto* list = dynamic_cast<kvon::uiplatform::qt::ImageListViewQWidget*>(child);
                    list && list->isVisible())
                    return list->listView();
        return nullptr;
    }

    kvon::KvonDocument* doc = nullptr;
    ClassFeatureID junction;
};

// The stack's shared panels live as long as the process's UI platform, not
// the test's window: one test drives the stack through its phases.
TEST_F(RoundaboutPropertyStackTest, ShowsEachLevelOfARoundaboutAndStoresEachEditAsOneUndoStep)
{
    EXPECT_TRUE(shown(QStringLiteral("Arms")).isEmpty());

    // The roundabout selected: its own panels, not the intersection's.
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {junction});
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Arms")) == QLatin1String("4"); }))
        << shown(QStringLiteral("Arms")).toStdString();
    EXPECT_EQ(shown(QStringLiteral("Inscribed Circle Diameter")), QStringLiteral("30.00 m"));
    EXPECT_EQ(shown(QStringLiteral("Apron Width")), QStringLiteral("2.00 m"));
    EXPECT_EQ(shown(QStringLiteral("Center Island Diameter")), QStringLiteral("16.00 m"));
    EXPECT_EQ(shown(QStringLiteral("Intersection Offset")), QStringLiteral("1.5m, -2.25m"));
    EXPECT_EQ(shown(QStringLiteral("ID")), QString::number(junction.featureID));
    EXPECT_TRUE(shown(QStringLiteral("Data Source")).isEmpty()) << "the junction rows keep no data source";
    EXPECT_TRUE(shown(QStringLiteral("Design Vehicle")).isEmpty()) << "an intersection's row";
    PickerRow* picker = widgetTitled<PickerRow>(QStringLiteral("Junction Type"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getValue().asString(), "Roundabout");

    // A tag is one step, and its undo takes it away again.
    const QString before = undoText();
    type(QStringLiteral("Tag"), QStringLiteral("north gate"));
    ASSERT_TRUE(oriv::test::waitFor([this] { return storedAttribute("Tag") == QLatin1String("north gate"); }))
        << storedAttribute("Tag").toStdString();
    EXPECT_TRUE(oriv::test::waitFor(
        [this] { return undoText() == QLatin1String("Change Junction Property: Tag"); }))
        << undoText().toStdString();
    EXPECT_EQ(storedAttribute("Name"), QStringLiteral("Ring Road")) << "the other texts are kept";
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_TRUE(storedAttribute("Tag").isEmpty());
    EXPECT_EQ(undoText(), before);
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Tag")).isEmpty(); }))
        << shown(QStringLiteral("Tag")).toStdString();

    // --- The roundel: its own rows; a context naming an arm changes nothing.
    publish(QStringLiteral("/intersection/roundabout/roundel"), {{QStringLiteral("arm_index"), -1}});
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Total Width of Lanes")) == QLatin1String("5.00 m"); }))
        << shown(QStringLiteral("Total Width of Lanes")).toStdString();
    EXPECT_TRUE(shown(QStringLiteral("Arms")).isEmpty()) << "the roundabout's rows go";
    ASSERT_NE(widgetTitled<SpinRow>(QStringLiteral("Slope")), nullptr);
    EXPECT_EQ(widgetTitled<SpinRow>(QStringLiteral("Slope"))->spinBox()->suffix(), QStringLiteral("%"));
    publish(QStringLiteral("/intersection/roundabout/roundel"), {{QStringLiteral("arm_index"), 3}});
    EXPECT_FALSE(shown(QStringLiteral("Total Width of Lanes")).isEmpty());

    // Refused by the roundabout: an inscribed circle past the arms' blend
    // points, an island wider than the apron; nothing stored, no step.
    const QString stepBefore = undoText();
    const std::pair<const char*, const char*> refused[] = {
        {"Inscribed Circle Diameter", "120"}, {"Center Island Diameter", "24"}, {"Apron Width", "0"}};
    for (const auto& [title, text] : refused) {
        SCOPED_TRACE(title);
        spin(QLatin1String(title), QLatin1String(text));
        // The box takes the roundel's own range: its island down to 0.1
        // (2 x (15 - 8 + 0.1)), each blend point 1 m inside its arm's end and
        // the circle 1 m inside that, less the centre's offset
        // (2 x (60 - 2 - hypot(1.5, 2.25)) = 110.59).
        if (QLatin1String(title) == QLatin1String("Inscribed Circle Diameter")) {
            const QString tip = QToolTip::text();
            EXPECT_TRUE(tip.startsWith(QLatin1String("Enter a value between 14.20")) && tip.contains(QLatin1String("110.59")))
                << tip.toStdString();
        }
        EXPECT_DOUBLE_EQ(storedIcdRadius(), 15.0);
        EXPECT_DOUBLE_EQ(record().value(QStringLiteral("islandRadius")).toDouble(), 8.0);
        EXPECT_EQ(undoText(), stepBefore);
    }
    EXPECT_TRUE(oriv::test::waitFor([] {
        SpinRow* row = widgetTitled<SpinRow>(QStringLiteral("Inscribed Circle Diameter"));
        return row && row->spinBox()->value() == 30.0;
    })) << "the refused value is not kept on screen";
    spin(QStringLiteral("Inscribed Circle Diameter"), QStringLiteral("32"));
    EXPECT_TRUE(oriv::test::waitFor([this] { return storedIcdRadius() == 16.0; })) << storedIcdRadius();
    EXPECT_TRUE(oriv::test::waitFor(
        [this] { return undoText() == QLatin1String("Change Junction Property: InscribedCircleDiameter"); }))
        << undoText().toStdString();
    // The roadway and apron keep their widths: the island takes the change.
    EXPECT_TRUE(oriv::test::waitFor([] {
        SpinRow* row = widgetTitled<SpinRow>(QStringLiteral("Center Island Diameter"));
        return row && row->spinBox()->value() == 18.0;
    })) << record().value(QStringLiteral("islandRadius")).toDouble();
    EXPECT_EQ(shown(QStringLiteral("Total Width of Lanes")), QStringLiteral("5.00 m"));
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(storedIcdRadius(), 15.0);

    // Two circulating lanes as wide as the one: the roadway twice as wide
    // inwards (apron 10 - 5, island 8 - 5), one step.
    // (The undo showed the whole roundabout again.)
    publish(QStringLiteral("/intersection/roundabout/roundel"), {{QStringLiteral("arm_index"), -1}});
    using LanesRow = kvon::uiplatform::qt::LabeledSpinBoxQWidget;
    ASSERT_TRUE(oriv::test::waitFor([] { return widgetTitled<LanesRow>(QStringLiteral("Circulating Lanes")) != nullptr; }));
    auto* lanes = widgetTitled<LanesRow>(QStringLiteral("Circulating Lanes"));
    EXPECT_EQ(lanes->spinBox()->value(), 1);
    EXPECT_EQ(lanes->spinBox()->maximum(), 2) << "a third would leave no island";
    const QString lanesStep = undoText();
    for (const char* typed : {"3", "2"}) {
        lanes->spinBox()->setFocus();
        lanes->spinBox()->selectAll();
        QTest::keyClicks(lanes->spinBox(), QLatin1String(typed));
        QTest::keyClick(lanes->spinBox(), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (QLatin1String(typed) == QLatin1String("3")) {
            EXPECT_EQ(QToolTip::text(), QStringLiteral("Enter a value between 1 and 2"));
            EXPECT_EQ(record().value(QStringLiteral("circulatingLanes")).toInt(), 1);
            EXPECT_EQ(undoText(), lanesStep);
        }
    }
    EXPECT_TRUE(oriv::test::waitFor([this] { return record().value(QStringLiteral("circulatingLanes")).toInt() == 2; }));
    EXPECT_DOUBLE_EQ(record().value(QStringLiteral("apronRadius")).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(record().value(QStringLiteral("islandRadius")).toDouble(), 3.0);
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Total Width of Lanes")) == QLatin1String("10.00 m"); }))
        << shown(QStringLiteral("Total Width of Lanes")).toStdString();
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_EQ(record().value(QStringLiteral("circulatingLanes")).toInt(), 1);

    // --- Arm 2: read-only rows; no vertical transitions in this model.
    publish(QStringLiteral("/intersection/roundabout/arm"), {{QStringLiteral("arm_index"), 2}});
    ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Length")).isEmpty(); }));
    EXPECT_EQ(shown(QStringLiteral("Entry Lanes at Yield Line")), QStringLiteral("1"));
    // Arms are kept in order of direction from south: arm 2 runs north
    // from the junction point, 1.5 beside the roundel's centre.
    EXPECT_EQ(shown(QStringLiteral("Deflection")), QStringLiteral("1.50 m"));
    EXPECT_TRUE(shown(QStringLiteral("Vertical Transition Radius")).isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("Total Width of Lanes")).isEmpty());
    ASSERT_NE(row(QStringLiteral("Length")), nullptr);
    EXPECT_FALSE(row(QStringLiteral("Length"))->valueEditor()->getEditable()) << "arm rows are read-only";
    // Arm navigation: the roundabout, and the four arms with arm 2 selected.
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    EXPECT_TRUE(oriv::test::waitFor([stack] {
        const kvon::Dom items = stack->navigationItems()->getValue();
        return items.size() == 5 && items[0]["key"].asString() == "R0" && items[3]["key"].asString() == "I2";
    })) << stack->navigationItems()->getValue().ToJson();
    EXPECT_EQ(stack->navigationSelection()->getValue()[1].asString(), "I2");

    // --- Display units in feet: the roundabout's rows are built anew.
    publish(QStringLiteral("/intersection"), {});
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Arms")) == QLatin1String("4"); }));
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    Q_EMIT app->UnitsChanged();
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Apron Width")) == QLatin1String("6.56 '"); }))
        << shown(QStringLiteral("Apron Width")).toStdString();
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    Q_EMIT app->UnitsChanged();
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Apron Width")) == QLatin1String("2.00 m"); }))
        << shown(QStringLiteral("Apron Width")).toStdString();

    // --- The picker: intersection first; a click converts the junction.
    QListView* types = openJunctionTypes();
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->model()->rowCount(), 2);
    EXPECT_EQ(types->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Intersection"));
    // As a click on the tile: the list's current item.
    types->setCurrentIndex(types->model()->index(0, 0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(types->isVisible()) << "the flyout closes";
    ASSERT_TRUE(oriv::test::waitFor([this] { return record().value(QStringLiteral("kind")).toInt() == 0; }))
        << QJsonDocument(record()).toJson().toStdString();
    EXPECT_TRUE(oriv::test::waitFor(
        [this] { return undoText() == QLatin1String("Change Junction Property: JunctionType"); }))
        << undoText().toStdString();
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Arms")).isEmpty(); }))
        << "an intersection has no roundabout rows";
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_EQ(record().value(QStringLiteral("kind")).toInt(), 1);
    EXPECT_DOUBLE_EQ(storedIcdRadius(), 15.0);

    // Another selection: the stack lets go.
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
    kvon::AssetSelectionContextService::Instance()->reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Arms")).isEmpty(); }));
}

} // namespace
