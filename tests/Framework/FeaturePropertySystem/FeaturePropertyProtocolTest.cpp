// The core publishes a drawing's properties (data points, PI grips, radius
// and length annotations, status line) and the framework's manager hands
// them to its handlers by kind; a road drawn through the view model is
// stored in a real model file and undone as one step.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryCreationFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDrawToolViewModel.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace dg = kvon::DesignGeometry;
using kvon::ClassFeatureID;
using kvon::Dom;
using kvon::Vec3d;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

// Shows nothing; remembers what it was asked to show.
class FpsRecordingHandler : public dg::FeaturePropertyUiHandlerBase {
public:
    FpsRecordingHandler() : dg::FeaturePropertyUiHandlerBase(nullptr, nullptr, nullptr) {}
    void createUi(const Property* binding, const std::shared_ptr<Property>& property) override
    {
        if (shown.count(property->getName()))
            return;
        shown[property->getName()] = property;
        created.push_back(property->getName());
        categories[property->getName()] = binding->getName();
    }
    void synchronize(const std::shared_ptr<PropertyList>& list) override
    {
        ++syncs;
        for (auto it = shown.begin(); it != shown.end();)
            it = list && list->getProperty(it->first) == it->second ? std::next(it) : shown.erase(it);
    }
    void removeUi(const std::vector<std::string>& names) override
    {
        for (const std::string& name : names) {
            shown.erase(name);
            removed.push_back(name);
        }
    }
    void clearAll() override { shown.clear(); }
    void hideAll() override {}
    void showAll() override {}

    Dom value(const std::string& name) const
    {
        const auto it = shown.find(name);
        return it == shown.end() ? Dom() : it->second->getValue();
    }
    std::vector<std::string> names(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& entry : shown)
            if (entry.first.rfind(prefix, 0) == 0)
                out.push_back(entry.first);
        return out;
    }

    std::map<std::string, std::shared_ptr<Property>> shown;
    std::map<std::string, std::string> categories;
    std::vector<std::string> created;
    std::vector<std::string> removed;
    int syncs = 0;
};

class FpsManager : public dg::FeaturePropertyUiHandlerMgr {
public:
    using dg::FeaturePropertyUiHandlerMgr::FeaturePropertyUiHandlerMgr;
    void install(int kind, std::shared_ptr<dg::FeaturePropertyUiHandlerBase> handler) { m_handlers[kind] = handler; }
};

struct FpsDrawing {
    QTemporaryDir dir;
    std::wstring path;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID road = -1;
    std::unique_ptr<dg::DesignGeometryDrawToolViewModel> viewModel;
    std::shared_ptr<dg::DesignGeometryCreationFeaturePropertyProvider> provider;
    std::unique_ptr<FpsManager> manager;
    std::map<int, std::shared_ptr<FpsRecordingHandler>> handlers;

    // The tool's frame is the model's shifted by -(499990, 3999980, 12).
    const Vec3d toLocal{-499990.0, -3999980.0, -12.0};

    FpsDrawing()
    {
        path = dir.filePath(QStringLiteral("Roads.sqlite")).toStdWString();
        QString error;
        db = kvon::Database::Create(path, L"EPSG:32633", &error);
        EXPECT_TRUE(db) << error.toStdString();
        road = db->AddClass(L"Road", kvon::ClassType_Road,
                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                             {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                            &error);
        auto featurizer = std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get());
        featurizer->setClassID(road);
        viewModel = std::make_unique<dg::DesignGeometryDrawToolViewModel>(std::move(featurizer), nullptr);
        const Vec3d first(500000.0, 4000000.0, 12.0);
        EXPECT_TRUE(viewModel->initialize(db.get(), first, first + toLocal));
        provider = std::make_shared<dg::DesignGeometryCreationFeaturePropertyProvider>(viewModel->controller());
        manager = std::make_unique<FpsManager>(nullptr, provider);
        for (int kind : {dg::HT_Annotation, dg::HT_Markup, dg::HT_Grip, dg::HT_StatusLine}) {
            handlers[kind] = std::make_shared<FpsRecordingHandler>();
            manager->install(kind, handlers[kind]);
        }
        manager->forceResyncAll();
    }

    // A point given in the geometry's frame (first click at the origin).
    bool click(double x, double y) { return viewModel->addPoint(Vec3d(x, y, 0) + Vec3d(10, 20, 0)); }
    FpsRecordingHandler& handler(int kind) { return *handlers.at(kind); }
    std::int64_t message(const char* name) const { return manager->getProperty(name)->getValue().asInt(-1); }
};

} // namespace

TEST(FeaturePropertyProtocol, DrawingPublishesPointsGripsAnnotationsAndStatus)
{
    FpsDrawing d;
    EXPECT_EQ(d.handler(dg::HT_Markup).value("DataPoints")["Points"].size(), 1u);
    EXPECT_EQ(d.handler(dg::HT_StatusLine).value("StatusLine")["Text"].asString(), "Click the next point or press Enter to finish");
    EXPECT_TRUE(d.handler(dg::HT_Grip).shown.empty());

    ASSERT_TRUE(d.click(300, 0));
    ASSERT_TRUE(d.click(300, 300));
    const auto geometry = d.viewModel->designGeometry();
    const auto& h = geometry->getConstraintManager()->horizontal();
    ASSERT_EQ(h.elements().size(), 3u);

    // Every property reached the handler of its kind, under its category.
    const Dom points = d.handler(dg::HT_Markup).value("DataPoints")["Points"];
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[1][0].asDouble(), 300.0);
    auto& grips = d.handler(dg::HT_Grip);
    ASSERT_EQ(grips.names("PIGrip_"), std::vector<std::string>{"PIGrip_1"});
    EXPECT_EQ(grips.categories["PIGrip_1"], "PIGrip");
    EXPECT_DOUBLE_EQ(grips.value("PIGrip_1")["Point"][0].asDouble(), 300.0);
    EXPECT_EQ(grips.value("PIGrip_1")["GripType"].asInt(), 3);
    auto& annotations = d.handler(dg::HT_Annotation);
    const auto radii = annotations.names("Radius_");
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_DOUBLE_EQ(annotations.value(radii[0])["Value"].asDouble(), 100.0);
    EXPECT_EQ(annotations.value(radii[0])["Element"].asString(), h.elements()[1].getGuid());
    double total = 0;
    for (const std::string& name : annotations.names("Length_"))
        total += annotations.value(name)["Value"].asDouble();
    EXPECT_EQ(annotations.names("Length_").size(), 3u);
    EXPECT_NEAR(total, h.length(), 1e-6);
    const Dom status = d.handler(dg::HT_StatusLine).value("StatusLine");
    EXPECT_NEAR(status["Length"].asDouble(), h.length(), 1e-9);
    EXPECT_EQ(status["Points"].asInt(), 3);

    // The UI cannot write what the core only shows.
    Property* binding = grips.shown["PIGrip_1"]->getBindingProperties().at(0);
    EXPECT_FALSE(binding->setValue(Dom("moved")));
    EXPECT_DOUBLE_EQ(grips.value("PIGrip_1")["Point"][0].asDouble(), 300.0);

    // Undo through the manager: the PI, its grip and its curve go.
    const int syncs = grips.syncs;
    d.manager->undo();
    EXPECT_EQ(d.message("Undo"), 1);
    EXPECT_EQ(d.message("Resync"), 1);
    EXPECT_EQ(h.vertexCount(), 2u);
    EXPECT_GT(grips.syncs, syncs);
    EXPECT_TRUE(grips.names("PIGrip_").empty());
    EXPECT_TRUE(annotations.names("Radius_").empty());
    EXPECT_FALSE(d.manager->propertyList()->getProperty("PIGrip_1"));
    EXPECT_EQ(d.handler(dg::HT_Markup).value("DataPoints")["Points"].size(), 2u);

    // The same PI again is announced again under the same name.
    ASSERT_TRUE(d.click(300, 300));
    EXPECT_EQ(grips.names("PIGrip_"), std::vector<std::string>{"PIGrip_1"});
    EXPECT_EQ(std::count(grips.created.begin(), grips.created.end(), "PIGrip_1"), 2);

    // Committed through the view model: one feature row with its outline,
    // the touched class and extents filled, one undo step.
    EXPECT_TRUE(d.viewModel->isValidGeometryFortype(kvon::GeometryBuffer::GT_LineString));
    EXPECT_FALSE(d.viewModel->isValidGeometryFortype(kvon::GeometryBuffer::GT_Polygon));
    std::set<kvon::ClassID> touched;
    kvon::BBox2d extent;
    std::map<kvon::ClassID, std::vector<kvon::BBox2d>> regions;
    const ClassFeatureID id = d.viewModel->commitDesignGeometry(d.db.get(), touched, extent, regions);
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(touched, std::set<kvon::ClassID>{d.road});
    EXPECT_NEAR(extent.min.x, 10.0, 1e-6);
    EXPECT_NEAR(extent.min.y, 20.0, 1e-6);
    ASSERT_EQ(regions[d.road].size(), 1u);
    EXPECT_NEAR(regions[d.road][0].max.y, 4000300.0, 1e-6);
    ASSERT_TRUE(d.db->CommitChanges("New feature", 0));
    d.manager.reset();
    d.provider.reset();
    d.viewModel.reset();
    d.db.reset();
    QString error;
    d.db = kvon::Database::Open(d.path, &error);
    ASSERT_TRUE(d.db) << error.toStdString();
    kvon::CityObject road(d.db.get(), d.road);
    ASSERT_TRUE(road.queryID(id.featureID));
    kvon::GeometryBuffer buffer;
    ASSERT_TRUE(road.getGeometryBuffer(buffer));
    EXPECT_GT(buffer.point_count(), 10u);
    road.endQuery();
    kvon::DiffStat diff;
    ASSERT_TRUE(d.db->UndoCommit(diff));
    EXPECT_EQ(kvon::DatabaseTable(d.db.get(), d.road).queryCount(), 0);
}

TEST(FeaturePropertyProtocol, GripSelectionBecomesElementSelection)
{
    FpsDrawing d;
    auto select = [&](const char* type, std::vector<std::string> ids) {
        Dom selection = Dom::Object();
        selection["_typeString"] = type;
        Dom list = Dom::Array();
        for (const std::string& id : ids)
            list.append(id);
        selection["_elemIds"] = list;
        Dom value = Dom::Object();
        value["ContextMenu_SelectionInfo"] = selection;
        d.manager->getProperty("GripSelectionChanged")->setValue(value);
    };
    auto baseIds = [&] {
        std::vector<std::string> out;
        const Dom sent = d.manager->getProperty("SelectionChanged")->getValue();
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i]["SubId"].asString(), "");
            out.push_back(sent[i]["BaseId"].asString());
        }
        return out;
    };
    struct Case {
        const char* type;
        std::vector<std::string> ids;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"grip", {"e1 e2 3", "e3 e4 9"}, {"e1", "e2", "e3", "e4"}},
        {"grip", {"e5 e6"}, {"e1", "e2", "e3", "e4"}}, // not three parts: nothing sent
        {"grip", {" e7 4"}, {"e7"}},
        {"element", {"a", "b"}, {"a", "b"}},
        {"element", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + std::to_string(c.ids.size()));
        select(c.type, c.ids);
        EXPECT_EQ(baseIds(), c.expected);
        EXPECT_EQ(d.manager->coreManager()->selection(), d.manager->getProperty("SelectionChanged")->getValue());
    }
}

TEST(FeaturePropertyProtocol, SuppressedCategoriesGetNoUi)
{
    FpsDrawing d;
    ASSERT_TRUE(d.click(300, 0));
    ASSERT_TRUE(d.click(300, 300));
    auto& grips = d.handler(dg::HT_Grip);
    ASSERT_EQ(grips.names("PIGrip_").size(), 1u);

    d.manager->suppress(true, {"PIGrip", "PIGrip"});
    EXPECT_TRUE(grips.names("PIGrip_").empty());
    EXPECT_EQ(grips.removed, (std::vector<std::string>{"PIGrip_1", "PIGrip_1"}));
    EXPECT_EQ(d.manager->coreManager()->suppressedNames(), (std::vector<std::string>{"PIGrip", "PIGrip"}));
    EXPECT_EQ(d.message("Resync"), 1);
    ASSERT_TRUE(d.click(600, 300));
    EXPECT_TRUE(grips.names("PIGrip_").empty()); // the new PI is not shown either
    EXPECT_FALSE(d.handler(dg::HT_Annotation).names("Length_").empty());

    d.manager->suppress(false, {"PIGrip"});
    EXPECT_EQ(d.message("Resync"), 2);
    d.manager->forceResyncAll();
    EXPECT_EQ(grips.names("PIGrip_"), (std::vector<std::string>{"PIGrip_1", "PIGrip_2"}));
    d.manager->suppress(false, {"PIGrip"}); // nothing suppressed: no request
    EXPECT_EQ(d.message("Resync"), 2);
    for (int i = 0; i < 3; ++i)
        d.manager->synchronize();
    EXPECT_EQ(d.message("Resync"), 5);

    // Done: the core publishes nothing more.
    d.manager->markDone(true);
    EXPECT_TRUE(grips.shown.empty());
    ASSERT_TRUE(d.click(900, 300));
    EXPECT_TRUE(grips.shown.empty());
    EXPECT_FALSE(d.manager->propertyList()->getProperty("PIGrip_3"));
}
