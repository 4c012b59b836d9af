// The culvert panel's view model on a model file with the standard classes
// and the shipped culvert catalogue: what it shows, what an edit writes or
// refuses, and the report it writes from the shipped template.

#include <WaterAndUtility/WaterCore/Culvert/CulvertFeature.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertReport.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertsContentCatalog.h>
#include <WaterAndUtility/WaterCore/ViewModel/CulvertViewModel.h>

#include "../TestModelCoreServices.h"
#include "common/LogCapture.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace kvon;
using ModelCore::CacheManager;

// The family both fixture rows start in. The two-barrel test compares against it to see that an
// edit has moved the culvert to another family.
const char kMetricCircle[] = "f0b4b0b2-325a-42fc-8aa2-9279841375ae";

// A file that cannot be opened reads as empty text, so a missing page fails the checks for text it
// must hold, though not the checks for text it must lack.
QString cvReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(CulvertFlareAngles, EachEntranceTypeOffersItsStandardAngles)
{
    struct Case {
        int entrance;
        std::vector<double> angles;
    };
    // The lists are compared whole, so order and count matter too. Entrance 2 stands for a type
    // that offers no angles.
    const Case cases[] = {
        {15, {15, 90}},
        {18, {18, 20, 25, 30, 33.7}},
        {14, {30, 35, 40, 45, 50, 55, 60, 65, 70, 75}},
        {2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entrance);
        EXPECT_EQ(CulvertViewModel::GetFlareAngles(c.entrance), c.angles);
    }
    const std::vector<double> wide = CulvertViewModel::GetFlareAngles(4);
    // Checked with ASSERT because front(), back() and the index below need a filled vector.
    // Seventeen entries from 10 to 90 agree with steps of 5: (90 - 10) / 5 + 1 = 17.
    ASSERT_EQ(wide.size(), 17u);
    EXPECT_EQ(wide.front(), 10.0);
    EXPECT_EQ(wide[1], 15.0);
    EXPECT_EQ(wide.back(), 90.0);
}

// Gives each test its own database in a temporary folder, with two culverts alike except that only
// the first is analysed. The content library, catalogue, services, cache session and feature
// factory are shared by the whole process, so TearDown must give back what SetUp puts in place.
class CulvertViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = Database::Create(dir.filePath(QStringLiteral("C.sqlite")).toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(StandardClasses::AddMissing(*db, &error)) << error.toStdString();
        // Has to be read before setTop replaces it, since TearDown puts this library back for the
        // tests that follow.
        previousTop = ContentManagement::ContentManager::Instance().top();
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
        // Cleared on both sides of the library swap, here and in TearDown, so that a catalogue
        // filled from one library does not serve tests running on the other.
        CulvertsContentCatalog::Clear();
        services->resources = (QStringLiteral(ORIV_SHIPPED_RESOURCES) + QLatin1Char('/')).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        ASSERT_TRUE(solvane::CulvertAnalysisUtils::LoadEntranceTypes(services->resources));
        culvert = insert(L"Brook culvert");
        second = insert(L"Second");
        // The rows are committed before the session is registered and the first feature is read
        // through the cache.
        ASSERT_TRUE(db->CommitChanges("fixture", 0));
        context = CacheManager::GenerateContext(db.get());
        // Features are asked for by context number, so the session must be registered before the
        // getFeatureAs call below and before any view model is made.
        CacheManager::Instance()->registerSession(context, db.get());
        WaterCore::CulvertFeature::RegisterFactory();
        // Analysed as placement leaves a culvert.
        auto feature = CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::ICulvertModelManip>(context,
                                                                                                      culvert);
        // Only the first culvert is analysed and committed. The second stays without results,
        // which the test selecting both relies on to get differing headwaters.
        ASSERT_TRUE(feature && feature->analyse() && feature->commit());
    }
    void TearDown() override
    {
        WaterCore::CulvertFeature::UnregisterFactory();
        CacheManager::Instance()->unregisterSession(context);
        water_test::ModelCoreServices::unregisterService();
        CulvertsContentCatalog::Clear();
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    // Writes one culvert row and returns its ID. It does not commit: SetUp commits once after both
    // inserts.
    ClassFeatureID insert(const std::wstring& name)
    {
        CityObject row(db.get(), L"Culvert");
        GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        // The barrel runs 20 m north and rises from 99.8 to 100.0, so its slope is 0.2 / 20 = 0.01
        // and its length along the slope is about 20.001 m.
        g.MoveTo(500085.0, 5500110.0, 99.8);
        g.LineTo(500085.0, 5500130.0, 100.0);
        row.setGeometryBuffer(g);
        row.set(CityObject::_Name(), name);
        row.set(CulvertColumns::_PartFamilyId(), std::wstring(Utf8ToW(kMetricCircle)));
        row.set(CulvertColumns::_PartSizeId(), std::wstring(L"RCP-1-HeadwallWingwalls-Metric-900"));
        row.set(CulvertColumns::_BarrelCount(), 1);
        row.set(CulvertColumns::_Shape(), 1);
        row.set(CulvertColumns::_Material(), 1);
        row.set(CulvertColumns::_Manning(), 0.012);
        row.set(CulvertColumns::_EntranceType(), 1);
        row.set(CulvertColumns::_HeadwallHeight(), 1.2);
        // 30 is among the angles offered for this entrance type, so the list of available angles
        // keeps its 17 entries.
        row.set(CulvertColumns::_FlareAngle(), 30.0);
        row.set(CulvertColumns::_DesignFlow(), 1.0);
        // With type 1 the tailwater elevation is refused; the tests switch to type 5 to make it
        // editable.
        row.set(CulvertColumns::_TailwaterType(), 1);
        return ClassFeatureID(row.getClassID(), row.insert());
    }

    // Every model made here reports into the same changes list, so a test with several models, or
    // with earlier edits, must clear the list before counting. The slot captures the fixture,
    // which outlives the models as they are local to the test bodies.
    std::unique_ptr<CulvertViewModel> viewModel(std::vector<ClassFeatureID> ids)
    {
        auto model = std::make_unique<CulvertViewModel>(context, std::move(ids), "Culvert", UC_Metric);
        model->assetsChanged.connect([this](bool refresh) { changes.push_back(refresh); });
        return model;
    }

    // Queries the row afresh instead of asking the view model, so a test sees what an edit really
    // wrote.
    fdo::Value stored(const ClassFeatureID& id, const std::wstring& column)
    {
        CityObject r(db.get(), id.classID);
        // EXPECT, not ASSERT, because gtest's fatal checks return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(r.queryID(id.featureID));
        return r.get(column);
    }

    // Declared before the database on purpose of order: members are destroyed in reverse, so the
    // database is released before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    int64_t context = 0;
    ClassFeatureID culvert, second;
    // One entry for each assetsChanged signal, holding the refresh flag it was sent with.
    std::vector<bool> changes;
    std::shared_ptr<water_test::ModelCoreServices> services = std::make_shared<water_test::ModelCoreServices>();
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
};

TEST_F(CulvertViewModelTest, ShowsTheBarrelAndItsAnalysis)
{
    auto model = viewModel({culvert});
    EXPECT_EQ(model->getPropertyValue("size").asString(), "900 mm");
    EXPECT_EQ(model->getPropertyValue("barrelNumber").asInt(), 1);
    // The length is measured along the slope, not in plan, where it would be exactly 20.
    EXPECT_NEAR(model->getPropertyValue("barrelLength").asDouble(), std::hypot(20.0, 0.2), 1e-9);
    // Rise over plan length. Dividing by the sloping length would give about 0.0099995, well
    // outside this tolerance.
    EXPECT_NEAR(model->getPropertyValue("slope").asDouble(), 0.01, 1e-12);
    EXPECT_TRUE(model->getPropertyValue("isAnalysed").asBool());
    EXPECT_GT(model->getPropertyValue("headwater").asDouble(), 0.0);
    EXPECT_EQ(model->getPropertyValue("controlType").asString(), "Inlet");
    EXPECT_NEAR(model->getPropertyValue("designFlow").asDouble(), 35.3147, 1e-3); // 1 m³/s in ft³/s
    EXPECT_TRUE(model->getPropertyValue("hasHeadwalls").asBool());
    EXPECT_EQ(model->getPropertyValue("flareAngle").asDouble(), 30.0);
    // Entrance 1's standard angles hold 30: not offered twice.
    EXPECT_EQ(model->getPropertyValue("availableFlareAngles").size(), 17u);
    const Dom shapes = model->getPropertyValue("availableShapes");
    ASSERT_TRUE(shapes.isArray());
    EXPECT_EQ(shapes[0]["key"].asInt(), 1);
    EXPECT_EQ(shapes[0]["name"].asString(), "Circular");

    changes.clear();
    model->setUnitCulture(UC_Imperial);
    // 900 / 25.4 = 35.433, shown with two decimals. Changing units alters only what is shown, so
    // no change signal may follow.
    EXPECT_EQ(model->getPropertyValue("size").asString(), "35.43 in");
    EXPECT_TRUE(changes.empty());

    // Two culverts: the one not analysed makes the results differ.
    auto both = viewModel({culvert, second});
    // A property whose values differ over the selection comes back as an array, while one they
    // share, such as the size, stays a single value.
    EXPECT_TRUE(both->getPropertyValue("headwater").isArray());
    EXPECT_EQ(both->getPropertyValue("size").asString(), "900 mm");
}

TEST_F(CulvertViewModelTest, ASecondBarrelTakesTheTwoBarrelFamilyAndLowersTheHeadwater)
{
    auto model = viewModel({culvert});
    // Read before the edit, as the model shows the new result once it is refreshed.
    const double one = model->getPropertyValue("headwater").asDouble();
    ASSERT_TRUE(model->setPropertyValue("barrelNumber", Dom(2)));
    // Exactly one signal, asking for a refresh, even though the edit also changes the family and
    // the analysis.
    EXPECT_EQ(changes, std::vector<bool>{true});
    model->refresh();
    const double two = model->getPropertyValue("headwater").asDouble();
    EXPECT_GT(two, 0.0);
    // The same design flow is shared by two barrels, so less water has to pond at the inlet.
    EXPECT_LT(two, one);
    EXPECT_EQ(stored(culvert, CulvertColumns::_BarrelCount()).AsInt64(), 2);
    const std::string family = ToUtf8(stored(culvert, CulvertColumns::_PartFamilyId()).AsString());
    EXPECT_NE(family, kMetricCircle);
    // The new family is checked by its barrel count in the catalogue, not by a fixed ID. The size
    // must survive the change of family.
    EXPECT_EQ(CulvertsContentCatalog::Instance()->getBarrelCount(family), 2);
    EXPECT_EQ(model->getPropertyValue("size").asString(), "900 mm");
}

TEST_F(CulvertViewModelTest, StoredEditsAreReportedAsUsageWaypoints)
{
    auto model = viewModel({culvert});
    const struct {
        const char* property;
        Dom value;
        const wchar_t *state, *key;
        // The type counts as well as the value: the barrel count is reported as a 64-bit integer,
        // and the shape as its name, "Box", not its key 4.
        Analytics::Waypoint::Value reported;
    } edits[] = {
        {"designFlow", Dom(2.5), L"Pravo.Culvert.EditFlow", L"Pravo.EditCulvert.FlowValue", 2.5},
        {"barrelNumber", Dom(2), L"Pravo.Culvert.EditNumberOfBarrels", L"Pravo.EditCulvert.NumberOfBarrels",
         int64_t(2)},
        {"manning", Dom(0.013), L"Pravo.Culvert.EditManningCoefficient", L"Pravo.EditCulvert.ManningCoefficient",
         0.013},
        {"shape", Dom(4), L"Pravo.Culvert.EditShape", L"Pravo.EditCulvert.ShapeType", std::wstring(L"Box")},
    };
    // The edits build on one another in the same model, so the box shape is set on a culvert that
    // already has two barrels.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.property);
        // Emptied for each edit, so the single waypoint expected below can only come from that
        // edit.
        Analytics::ClearRecorded();
        ASSERT_TRUE(model->setPropertyValue(e.property, e.value));
        const std::vector<Analytics::Waypoint> recorded = Analytics::RecordedWaypoints();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].name(), L"Pravo.EditCulvert");
        EXPECT_EQ(recorded[0].state(), e.state);
        const Analytics::Waypoint::Value* value = recorded[0].attribute(e.key);
        // A missing attribute gives null, so this must stop the test before the value is read
        // through the pointer.
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, e.reported);
        model->refresh();
    }
    // A refused edit and an edit of another property send nothing.
    Analytics::ClearRecorded();
    model->setPropertyValue("barrelLength", Dom(30.0));
    ASSERT_TRUE(model->setPropertyValue("tailwaterType", Dom(5)));
    EXPECT_TRUE(Analytics::RecordedWaypoints().empty());
}

TEST_F(CulvertViewModelTest, RefusedEditsChangeNothing)
{
    auto model = viewModel({culvert});
    oriv::test::LogCapture log(Log::Warning);
    // The stored analysis text is kept to show that a refused edit does not rewrite the results
    // either.
    const std::string analysis = ToUtf8(stored(culvert, CulvertColumns::_Analysis()).AsString());
    // Tailwater elevation only with a constant-elevation tailwater.
    model->setPropertyValue("tailwaterElevation", Dom(101.0));
    EXPECT_EQ(log.count(Log::Warning, L"Property 'tailwaterElevation' is not writable"), 1u);
    model->setPropertyValue("barrelLength", Dom(30.0));
    EXPECT_EQ(log.count(Log::Warning, L"Property 'barrelLength' is not writable"), 1u);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ToUtf8(stored(culvert, CulvertColumns::_Analysis()).AsString()), analysis);

    ASSERT_TRUE(model->setPropertyValue("tailwaterType", Dom(5)));
    model->refresh();
    EXPECT_TRUE(model->getPropertyValue("isTailwaterElevEditable").asBool());
    ASSERT_TRUE(model->setPropertyValue("tailwaterElevation", Dom(100.5)));
    EXPECT_EQ(stored(culvert, CulvertColumns::_TailwaterElevation()).AsReal(), 100.5);

    // A groove end projecting has no headwall to raise.
    ASSERT_TRUE(model->setPropertyValue("entranceType", Dom(3)));
    model->refresh();
    EXPECT_FALSE(model->getPropertyValue("hasHeadwalls").asBool());
    // The panel shows 0 without a headwall, but the column keeps its 1.2, as the last check of
    // this test confirms.
    EXPECT_EQ(model->getPropertyValue("headwallHeight").asDouble(), 0.0);
    log.clear();
    // The accepted edits above have left signals in the list, which would hide whether the refused
    // one sends any.
    changes.clear();
    model->setPropertyValue("headwallHeight", Dom(2.0));
    // This refusal is logged as an error with its own text, unlike the "not writable" warnings
    // above.
    EXPECT_EQ(log.count(Log::Error, L"Cannot set headwall height."), 1u);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(stored(culvert, CulvertColumns::_HeadwallHeight()).AsReal(), 1.2);
}

TEST_F(CulvertViewModelTest, TheReportIsWrittenWholeWithItsValuesEscaped)
{
    const auto named = CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::ICulvertModelManip>(context,
                                                                                                      culvert);
    // A name full of markup, committed before the model is made, shows whether the report escapes
    // its values.
    named->setName(L"<b>\"x\"</b>");
    ASSERT_TRUE(named->commit());
    auto model = viewModel({culvert});
    const QString templates = QStringLiteral(ORIV_SHIPPED_RESOURCES "/Reports/Culvert");
    // The Reports folder does not exist yet, so writing the report has to create the parent folder
    // too.
    const QString out = dir.filePath(QStringLiteral("Reports/one"));
    std::wstring page;
    ASSERT_TRUE(model->generateReport(templates.toStdWString(), out.toStdWString(), page));
    EXPECT_EQ(QString::fromStdWString(page), out + QStringLiteral("/index.html"));
    const QString html = cvReadText(out + QStringLiteral("/index.html"));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&quot;x&quot;&lt;/b&gt;")));
    // This also requires the shipped page to hold no bold tag of its own.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("900 mm")));
    // Placeholders are marked with @ signs, so one left in the page means a value was not filled
    // in. No value or page text may hold an @ for this to work.
    EXPECT_FALSE(html.contains(QLatin1Char('@'))) << html.toStdString();
    const QString script = cvReadText(out + QStringLiteral("/js/oriv-culvert.js"));
    EXPECT_FALSE(script.contains(QStringLiteral("@dataset"))) << script.toStdString();

    // Only one culvert reports; nothing is written for two.
    std::wstring none;
    EXPECT_FALSE(viewModel({culvert, second})->generateReport(templates.toStdWString(),
                                                               dir.filePath(QStringLiteral("two")).toStdWString(), none));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("two"))));

    // A report that cannot be made keeps the older one whole; a place that
    // is no folder refuses (permissions do not hold for root).
    EXPECT_FALSE(model->generateReport(dir.filePath(QStringLiteral("no template")).toStdWString(),
                                       out.toStdWString(), page));
    // A plain file where the next report would need a parent folder, so that folder cannot be
    // made.
    QFile blocker(dir.filePath(QStringLiteral("Reports/file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(model->generateReport(templates.toStdWString(),
                                       dir.filePath(QStringLiteral("Reports/file/report")).toStdWString(), page));
    // Hidden entries are listed as well, so a half-written folder left by a failed report would
    // show up here.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Reports"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("file"), QStringLiteral("one")}));
    EXPECT_EQ(cvReadText(out + QStringLiteral("/index.html")), html);
}

TEST(CulvertReportText, TablesStayWholeWhateverTheValuesHold)
{
    using WaterCore::CulvertReport;
    // Two name and value pairs go on each table row, so three entries fill one row and leave half
    // of the second to be padded. The second value holds a quote and a closing script tag, which
    // would break the script if written as is.
    const std::vector<CulvertReport::Row> rows = {
        {"Length", "20.00", "m"}, {"Note", "a\"b</script>", ""}, {"Shape", "Circular", ""}};
    const std::string table = CulvertReport::RowTable(rows);
    EXPECT_EQ(table.find("</script>"), std::string::npos);
    // Without its trailing separator the table is a JSON array of pairs.
    const Dom parsed = Dom::FromJson("[" + table.substr(0, table.size() - 2) + "]");
    ASSERT_TRUE(parsed.isArray());
    ASSERT_EQ(parsed.size(), 2u);
    // The unit joins the label instead of the value. Each row runs label, value, label, value, so
    // the note's text is at index 3.
    EXPECT_EQ(parsed[0][0].asString(), "Length (m)");
    EXPECT_EQ(parsed[0][3].asString(), "a\"b</script>");
    EXPECT_EQ(parsed[1][2].asString(), ""); // the odd row padded
    EXPECT_EQ(parsed[1].size(), 4u);

    std::string text = "@size@ and @size@";
    // The replacement contains the text searched for. The scan must go on after what it inserted,
    // or it would never end.
    CulvertReport::ReplaceAll(text, "@size@", "[@size@]");
    EXPECT_EQ(text, "[@size@] and [@size@]");

    CulvertReport::Data data;
    data.modelProperties = {{"Size", "", ""}};
    data.analysisData = {{"Size", "900", "mm"}};
    // The empty Size among the model properties is passed over for the one in the analysis data,
    // and its unit follows after a space. A label found in neither list gives empty text.
    EXPECT_EQ(CulvertReport::Item(data, "Size"), "900 mm");
    EXPECT_EQ(CulvertReport::Item(data, "Shape"), "");
}

} // namespace
