// Road areas and tunnel volumes in the proposals panel over a real model:
// the widths and heights come from the model's own road and railway styles;
// and a road drawn on the model makes its constrained definitions a class
// whose change regenerates the roads.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Proposals/ProposalDialog.h>
#include <Framework/Proposals/ProposalHandler.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Styles/RailwayStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QDockWidget>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <map>

namespace roadstatstest {

using kvon::DatabaseTable;
using kvon::GeometryBuffer;
using kvon::uiplatform::service::UIPlatform;

// On the central meridian of the model's zone (UTM 33N): measured in the
// zone's own metres.
GeometryBuffer roadStatsLine(double y, double length)
{
    GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    g.MoveTo(500000.0, y);
    g.LineTo(500000.0 + length, y);
    return g;
}

kvon::StreetStyle roadStatsStreet(std::vector<double> left, std::vector<double> median, std::vector<double> right,
                                  bool symmetric)
{
    kvon::StreetStyle s;
    s.materialGroup = L"MaterialGroup/Roads";
    s.isSymmetric = symmetric;
    const std::vector<double>* sides[] = {&left, &median, &right};
    for (int b = 0; b < 3; ++b)
        for (const double w : *sides[b]) {
            kvon::StreetStyle::Track t;
            t.classification = L"Roadway";
            t.width = w;
            s.buckets[size_t(b)].tracks.push_back(t);
        }
    return s;
}

// The panel in a shown dock over a model with a styled road class "Street"
// (beside the sample model's "Road"), a railway class "Rail", and one road
// drawn with the design-geometry featurizer.
class RoadStatisticsPanel : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        const fdo::ColumnDef manual(kvon::CityFeature::_ManualStyle(), fdo::DataType_String);
        const fdo::ColumnDef rule(kvon::CityFeature::_RuleStyle(), fdo::DataType_String);
        const kvon::ClassID street = db.AddClass(L"Street", kvon::ClassType_Road,
                                                 {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                  {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                                  manual, rule});
        ASSERT_GE(street, 0);
        ASSERT_GE(db.AddClass(L"Rail", kvon::ClassType_Railway, {manual, rule}), 0);
        kvon::DesignGeometry::DrawToolController draw(std::make_unique<kvon::DesignGeometryFeaturizerBase>(&db));
        ASSERT_TRUE(draw.initialize({kvon::Vec3d(500000.0, 5500000.0, 300.0), kvon::Vec3d(0, 0, -1)}, street));
        ASSERT_TRUE(draw.addPoint(kvon::Vec3d(200.0, 0.0, 0.0)));
        ASSERT_TRUE(draw.commitDesignGeometry().isValid());
        ASSERT_TRUE(db.CommitChanges("Drawn road", 0));
    }

    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_units = {UIPlatform::GetUnit(kvon::UT_Length), UIPlatform::GetUnit(kvon::UT_Area),
                   UIPlatform::GetUnit(kvon::UT_Volume)};
        UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        UIPlatform::SetUnit(kvon::UT_Area, kvon::UOM_SquareMeter);
        UIPlatform::SetUnit(kvon::UT_Volume, kvon::UOM_CubicMeter);
        dock = std::make_unique<QDockWidget>();
        panel = new kvon::ProposalDialog(dock.get());
        dock->setWidget(panel);
        dock->show();
        tree = panel->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override
    {
        dock.reset();
        if (!m_units.empty()) {
            UIPlatform::SetUnit(kvon::UT_Length, m_units[0]);
            UIPlatform::SetUnit(kvon::UT_Area, m_units[1]);
            UIPlatform::SetUnit(kvon::UT_Volume, m_units[2]);
        }
        DocumentViewFixture::TearDown();
    }

    kvon::StyleManager* styles() const
    {
        const kvon::MarrowUIWrapper* wrapper = model->GetStyleUIWrapper();
        return wrapper ? wrapper->getStyleManager() : nullptr;
    }

    int64_t insert(const wchar_t* className, const GeometryBuffer& g, const wchar_t* ruleStyle)
    {
        DatabaseTable t(model->Db(), className);
        t.setGeometryBuffer(g);
        t.set(kvon::CityFeature::_RuleStyle(), fdo::Value(ruleStyle));
        return t.insert();
    }

    // The rows under a feature's item in the class's node: label -> value.
    std::map<QString, QString> featureRows(const QString& className, int64_t id) const
    {
        std::map<QString, QString> rows;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QTreeWidgetItem* item = *it;
            const QTreeWidgetItem* classNode = item->parent() ? item->parent()->parent() : nullptr;
            if (item->text(0) != "ID: " + QString::number(id) || !classNode
                || classNode->data(0, Qt::UserRole).toString() != className)
                continue;
            for (int i = 0; i < item->childCount(); ++i)
                rows[item->child(i)->text(0)] = item->child(i)->text(1);
        }
        return rows;
    }
    const QTreeWidgetItem* classNode(const QString& className) const
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == className && (*it)->childCount() >= 6)
                return *it;
        return nullptr;
    }

    static QString amount(int value, kvon::Unit unit)
    {
        return QString("%1 %2").arg(value).arg(QString::fromStdString(UIPlatform::GetTrUnitString(unit, true)));
    }
    static QString area(int value) { return amount(value, kvon::UOM_SquareMeter); }
    static QString volume(int value) { return amount(value, kvon::UOM_CubicMeter); }

    std::unique_ptr<QDockWidget> dock;
    kvon::ProposalDialog* panel = nullptr;
    QTreeWidget* tree = nullptr;

private:
    std::vector<kvon::Unit> m_units;
};

TEST_F(RoadStatisticsPanel, RoadAreasAndTunnelVolumesFollowTheRoadsStyles)
{
    kvon::StyleManager* manager = styles();
    ASSERT_NE(manager, nullptr);
    kvon::StreetStyle underpass = roadStatsStreet({3.5}, {}, {}, true);
    underpass.type = kvon::TransportationStyle::Tunnel;
    underpass.tunnel.height = 6.0;
    kvon::RailwayStyle railway; // 3 m of ballast, 2.25 m on each side
    railway.materialGroup = L"MaterialGroup/Rails";
    ASSERT_TRUE(manager->addStyle(L"Street/Stats/Avenue", roadStatsStreet({3.5, 2.0}, {1.0}, {3.5}, false)));
    ASSERT_TRUE(manager->addStyle(L"Street/Stats/Lane", roadStatsStreet({3.0, 1.5}, {0.5}, {}, true)));
    ASSERT_TRUE(manager->addStyle(L"Street/Stats/Underpass", underpass));
    ASSERT_TRUE(manager->addStyle(L"Railway/Stats/Single", railway));

    // On the master: a road to move and a road to restyle, 100 m each.
    const int64_t moved = insert(L"Street", roadStatsLine(0, 100), L"Street/Stats/Avenue");
    const int64_t restyled = insert(L"Street", roadStatsLine(50, 100), L"Street/Stats/Lane");
    ASSERT_TRUE(model->CommitChanges("Seed", kvon::UndoType(0)));
    kvon::ProposalHandler* handler = doc->GetProposalHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->AddProposal("B"));

    // On B: the one moved, the other made a tunnel by its manual style, and
    // a new 50 m road or railway of each style.
    DatabaseTable streets(model->Db(), L"Street");
    ASSERT_TRUE(streets.queryID(moved));
    streets.setGeometryBuffer(roadStatsLine(500, 100));
    ASSERT_TRUE(streets.update());
    streets.clearPending();
    ASSERT_TRUE(streets.queryID(restyled));
    streets.set(kvon::CityFeature::_ManualStyle(), fdo::Value(L"Street/Stats/Underpass"));
    ASSERT_TRUE(streets.update());
    struct Case {
        const char* what;
        const wchar_t* className;
        const wchar_t* style;
        int area;        // width x 50
        int volume = -1; // width x 50 x height; -1: no tunnel
        int64_t id = -1;
    };
    Case added[] = {
        {"an asymmetric street: left, median and right", L"Street", L"Street/Stats/Avenue", 500},
        {"a symmetric street: its left side twice and the median", L"Street", L"Street/Stats/Lane", 475},
        {"a tunnel", L"Street", L"Street/Stats/Underpass", 350, 2100},
        {"a style the model does not hold", L"Street", L"Street/Stats/Nowhere", 0},
        {"a railway's formation", L"Rail", L"Railway/Stats/Single", 375},
    };
    for (Case& c : added)
        c.id = insert(c.className, roadStatsLine(900, 50), c.style);
    ASSERT_TRUE(model->CommitChanges("Edit", kvon::UndoType(0)));
    Q_EMIT model->DataSourceChanged();

    const std::map<QString, QString> movedRows = featureRows("Street", moved);
    ASSERT_EQ(movedRows.count("Area Change (est.)"), 1u) << "the moved road is listed";
    EXPECT_EQ(movedRows.at("Area Change (est.)"), area(0)) << "same style, same length";
    const std::map<QString, QString> restyledRows = featureRows("Street", restyled);
    ASSERT_EQ(restyledRows.count("Area Change (est.)"), 1u);
    EXPECT_EQ(restyledRows.at("Area Change (est.)"), area(700 - 950));
    ASSERT_EQ(restyledRows.count("Tunnel Volume Change (est.)"), 1u);
    EXPECT_EQ(restyledRows.at("Tunnel Volume Change (est.)"), volume(4200));
    for (const Case& c : added) {
        SCOPED_TRACE(c.what);
        const std::map<QString, QString> rows = featureRows(QString::fromWCharArray(c.className), c.id);
        ASSERT_EQ(rows.count("Area Change (est.)"), 1u);
        EXPECT_EQ(rows.at("Length Change"), amount(50, kvon::UOM_Meter));
        EXPECT_EQ(rows.at("Area Change (est.)"), area(c.area));
        if (c.volume < 0) {
            EXPECT_EQ(rows.count("Tunnel Volume Change (est.)"), 0u);
        } else {
            ASSERT_EQ(rows.count("Tunnel Volume Change (est.)"), 1u);
            EXPECT_EQ(rows.at("Tunnel Volume Change (est.)"), volume(c.volume));
        }
    }

    // The class totals: areas that came and went, and the tunnel volume.
    const QTreeWidgetItem* street = classNode("Street");
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->child(4)->text(1), area(500 + 475 + 350 - 250));
    EXPECT_EQ(street->child(4)->child(0)->text(1), area(500 + 475 + 350));
    EXPECT_EQ(street->child(4)->child(1)->text(1), area(250));
    EXPECT_EQ(street->child(5)->text(1), volume(2100 + 4200));
    const QTreeWidgetItem* rail = classNode("Rail");
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->child(4)->text(1), area(375));
}

TEST_F(RoadStatisticsPanel, AChangedConstrainedDefinitionRegeneratesEveryRoadClass)
{
    const kvon::Database* db = model->Db();
    const std::wstring& definitions = kvon::ConstrainedDefinition::DbTableName();
    const kvon::ClassID definitionClass = db->GetClassID(definitions);
    ASSERT_NE(definitionClass, -1) << "made by the featurizer";
    bool declared = false;
    for (const auto& child : db->GetSchemaInfo()->childRelationships(kvon::ClassType_Road))
        declared = declared || (child.className == definitions && (child.flags & 0x8) != 0);
    EXPECT_TRUE(declared);

    kvon::ProposalHandler handler(model.get());
    QSignalSpy areas(model.get(), &kvon::KvonModel::CityRefreshStarted);
    kvon::DiffStat edit;
    edit.extent = kvon::BBox2d(kvon::Vec2d(10, 10), kvon::Vec2d(20, 20));
    edit.classNames = {definitions};
    handler.RefreshAffectedArea(&edit, false, false);
    ASSERT_EQ(areas.count(), 1);
    const auto refreshed = areas[0][0].value<kvon::ClassAreaMap>();
    for (const wchar_t* road : {L"Road", L"Street"}) {
        const kvon::ClassID id = db->GetClassID(road);
        ASSERT_EQ(refreshed.count(id), 1u) << QString::fromWCharArray(road).toStdString();
        EXPECT_EQ(refreshed.at(id), std::vector<kvon::BBox2d>{edit.extent});
    }
    EXPECT_EQ(refreshed.count(db->GetClassID(L"Building")), 0u);
    EXPECT_EQ(refreshed.count(db->GetClassID(L"Rail")), 0u);
}

} // namespace roadstatstest
