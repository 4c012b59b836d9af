// Folders, defaults, name rules, column intersection and the open-time
// upgrade steps of the model, on a real sample model.

#include "ModelTestSupport.h"

#include "Framework/KvonApplication/TestKvonApp.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Row.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_TileCache/PointCloudInfoSerializer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kvon;

class KvonModelFoldersTest : public kapptest::KvonAppTest {
protected:
    void SetUp() override
    {
        KvonAppTest::SetUp();
        loadedApp();
        model = modeltest::openSampleModel(modelDir, journal);
        ASSERT_TRUE(model->Db());
    }
    void TearDown() override
    {
        model.reset();
        KvonAppTest::TearDown();
    }

    QString filesFolder() const { return QDir(modelDir.path()).absoluteFilePath(QStringLiteral("Town.files/")); }

    QTemporaryDir modelDir;
    DatabaseUpgradeJournal journal;
    std::shared_ptr<KvonModel> model;
};

TEST_F(KvonModelFoldersTest, FoldersAndIdentityAreTheCoreModelsAsProperties)
{
    const std::vector<std::pair<const char*, std::wstring>> folders = {
        {"CityDataFolder", model->getModelDataFolder()},       {"UnverDataFolder", model->getUnverDataFolder()},
        {"ResourceDataFolder", model->getResourceDataFolder()}, {"AssetsDataFolder", model->getAssetsDataFolder()},
        {"StylesDataFolder", model->getStylesDataFolder()},   {"SkiesDataFolder", model->getSkiesDataFolder()},
        {"CityUri", model->getModelUri()},                    {"Name", model->getName()},
    };
    for (const auto& f : folders)
        EXPECT_EQ(model->property(f.first).toString(), QString::fromStdWString(f.second)) << f.first;
    EXPECT_EQ(model->GetCityDataFolder(), filesFolder());
    EXPECT_EQ(model->Name(), QStringLiteral("Town"));
    EXPECT_EQ(model->property("CurrentProposal").toString(), QStringLiteral("master"));
    // Read-only properties refuse writes.
    EXPECT_FALSE(model->setProperty("Name", QStringLiteral("Other")));
    EXPECT_EQ(model->Name(), QStringLiteral("Town"));
    // A Qt cast reaches the core-model part.
    QObject* object = model.get();
    EXPECT_EQ(qobject_cast<api::CoreModel*>(object), static_cast<api::CoreModel*>(model.get()));
    EXPECT_NE(object->qt_metacast("kvon::api::CoreModel"), nullptr);
}

TEST_F(KvonModelFoldersTest, DefaultsConvertAndTreatEmptyAndNullTexts)
{
    // Written through the properties, as scripts do.
    EXPECT_TRUE(model->setProperty("Description", QStringLiteral("Old town")));
    EXPECT_EQ(model->Description(), QStringLiteral("Old town"));
    model->SetDescription(QStringLiteral(""));
    EXPECT_EQ(model->getDescription(), nullptr); // empty is no text

    model->SetSkyTex(QStringLiteral(":/User/sky.png"));
    EXPECT_EQ(model->property("SkyTex").toString(), QStringLiteral(":/User/sky.png"));
    model->SetSkyTex(QStringLiteral(""));
    ASSERT_NE(model->getSkyTextureFileName(), nullptr); // empty, non-null: an empty text
    EXPECT_EQ(std::wstring(model->getSkyTextureFileName()), L"");
    model->SetSkyTex(QString());
    EXPECT_EQ(model->getSkyTextureFileName(), nullptr);
    EXPECT_TRUE(model->GetSkyTex().isNull());

    model->SetDefaultTerrainStyle(QStringLiteral("Grass"));
    EXPECT_EQ(model->GetDefaultTerrainStyle(), QStringLiteral("Grass"));
    model->SetDefaultTerrainStyle(QString());
    EXPECT_EQ(model->getDefaultTerrainStyle(), nullptr);

    EXPECT_TRUE(model->setProperty("RoadDesignStandards", QStringLiteral("AASHTO_Metric_2011")));
    EXPECT_EQ(model->getDesignStandards(api::DesignStandards_Road), L"AASHTO_Metric_2011");
    model->SetDefaultRainfallID(QStringLiteral("rain-7"));
    EXPECT_EQ(model->property("DefaultRainfallID").toString(), QStringLiteral("rain-7"));
    for (bool right : {false, true}) {
        EXPECT_TRUE(model->setProperty("RightSideDriving", right));
        EXPECT_EQ(model->getRightSideDriving(), right);
        EXPECT_EQ(model->RightSideDriving(), right);
    }
    EXPECT_TRUE(model->setProperty("MaxTileSize", 250.0));
    EXPECT_EQ(model->getMaxTileSize(), 250.0);

    // The core model's own value types travel as properties too.
    EXPECT_TRUE(model->setProperty("SkyType", QVariant::fromValue(api::SkyType_Dynamic)));
    EXPECT_EQ(model->getSkyType(), api::SkyType_Dynamic);
    EXPECT_EQ(model->property("SkyType").value<api::SkyType>(), api::SkyType_Dynamic);
    const QDateTime when(QDate(2024, 5, 17), QTime(8, 30), Qt::UTC);
    EXPECT_TRUE(model->setProperty("GenerationTime", when));
    EXPECT_EQ(model->property("GenerationTime").toDateTime(), when);
    const std::shared_ptr<SRSCoordSys> ll = SRSCoordSys::LL84();
    EXPECT_TRUE(model->setProperty("UserCS", QVariant::fromValue(ll)));
    EXPECT_EQ(model->property("UserCS").value<std::shared_ptr<SRSCoordSys>>()->GetCode(), ll->GetCode());
}

TEST_F(KvonModelFoldersTest, ModelNameRules)
{
    const QString invalid = QString::fromWCharArray(api::CoreModel::InvalidNameCharacters());
    struct Case {
        QString name;
        bool valid;
        QString message;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Harbour District"), true, QString()},
        {QString(), false, QStringLiteral("Model name is empty")},
        {QStringLiteral("a\tb"), false, QStringLiteral("Model name contains one or more control characters")},
        {QStringLiteral("a/b"), false,
         QStringLiteral("Model name contains one or more of these invalid characters: ") + invalid},
        {QStringLiteral("City.sqlite"), false, QStringLiteral("Model name ends with the .sqlite extension")},
    };
    for (const Case& c : cases) {
        QString message = QStringLiteral("stale");
        EXPECT_EQ(KvonModel::IsValidModelName(c.name, message), c.valid) << c.name.toStdString();
        EXPECT_EQ(message, c.message) << c.name.toStdString();
    }
}

TEST_F(KvonModelFoldersTest, ColumnIntersectionListsSharedPlainValueColumns)
{
    Database* db = model->Db();
    const fdo::ColumnDef blob(L"Blob", fdo::DataType_BLOB);
    ASSERT_NE(db->AddClass(L"TableA", 208,
                           {{L"a", fdo::DataType_String}, {L"b", fdo::DataType_Decimal}, {L"c", fdo::DataType_Byte}, blob}),
              -1);
    ASSERT_NE(db->AddClass(L"TableB", 208,
                           {{L"b", fdo::DataType_Decimal}, {L"c", fdo::DataType_Byte}, {L"d", fdo::DataType_Int64}, blob}),
              -1);

    QStringList columns = {QStringLiteral("stale")};
    QStringList display = {QStringLiteral("stale")};
    model->ColumnIntersection({QStringLiteral("TableA"), QStringLiteral("NoSuchTable"), QStringLiteral("TableB")}, columns,
                              display);
    EXPECT_TRUE(columns.contains(QStringLiteral("b")));
    EXPECT_TRUE(columns.contains(QStringLiteral("c")));
    for (const char* absent : {"a", "d", "Blob", "Geometry"})
        EXPECT_FALSE(columns.contains(QLatin1String(absent))) << absent;
    QStringList sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(columns, sorted);
    EXPECT_EQ(display.size(), columns.size());

    model->ColumnIntersection({QStringLiteral("NoSuchTable")}, columns, display);
    EXPECT_TRUE(columns.isEmpty());
    EXPECT_TRUE(display.isEmpty());
}

TEST_F(KvonModelFoldersTest, SkyFolderOfTheApplicationResources)
{
    oriv::test::LogCapture log(Log::Warning);
    EXPECT_TRUE(model->SkyDirPathDefault().isNull());
    EXPECT_TRUE(log.contains(L"Can't access resource sky directory"));

    const QString sky = app->GetResourceDataPath() + QStringLiteral("materials/Sky/");
    ASSERT_TRUE(QDir().mkpath(sky));
    EXPECT_EQ(model->SkyDirPathDefault(), sky);
}

TEST_F(KvonModelFoldersTest, ConstrainedRoadUpgradeFillsMissingRoadStandards)
{
    Database* db = model->Db();
    ASSERT_NE(db->AddClass(ConstrainedDefinition::DbTableName(), ConstrainedDefinition::ClassTypeNumber,
                           {{ConstrainedDefinition::_AssetType(), fdo::DataType_String},
                            {ConstrainedDefinition::_DesignStandards(), fdo::DataType_String}}),
              -1);
    DatabaseTable table(db, ConstrainedDefinition::DbTableName());
    auto add = [&](const wchar_t* asset, const wchar_t* standards) {
        table.clearPending();
        table.set(ConstrainedDefinition::_AssetType(), std::wstring(asset));
        if (standards)
            table.set(ConstrainedDefinition::_DesignStandards(), std::wstring(standards));
        return table.insert();
    };
    const int64_t road = add(L"Road", nullptr);
    const int64_t kept = add(L"Road", L"Custom");
    const int64_t building = add(L"Building", nullptr);
    auto standards = [&](int64_t id) {
        EXPECT_TRUE(table.queryID(id));
        const fdo::Value v = table.get(ConstrainedDefinition::_DesignStandards());
        return v.IsNull() ? std::wstring(L"<null>") : v.AsString();
    };

    // Not older than 3.93.0: untouched.
    EXPECT_TRUE(model->DoConstrainedRoadUpgrade(db, DbVersion(3, 93, 0)));
    EXPECT_TRUE(model->GetRoadDesignStandards().isEmpty());
    EXPECT_EQ(standards(road), L"<null>");

    app->SetUnitCulture(UnitCulture(1));
    EXPECT_TRUE(model->DoConstrainedRoadUpgrade(db, DbVersion(3, 92, 4)));
    EXPECT_EQ(model->GetRoadDesignStandards(), QStringLiteral("AASHTO_Imperial_2011"));
    EXPECT_EQ(standards(road), L"AASHTO_Imperial_2011");
    EXPECT_EQ(standards(kept), L"Custom");
    EXPECT_EQ(standards(building), L"<null>");
}

TEST_F(KvonModelFoldersTest, ConstrainedRoadUpgradeUsesMetricStandardsForCulture0)
{
    app->SetUnitCulture(UnitCulture(0));
    EXPECT_TRUE(model->DoConstrainedRoadUpgrade(model->Db(), DbVersion(3, 0, 0))); // no definitions: nothing else
    EXPECT_EQ(model->GetRoadDesignStandards(), QStringLiteral("AASHTO_Metric_2011"));
}

TEST_F(KvonModelFoldersTest, PointCloudUpgradeStopsAtTheFirstCloudItCannotRead)
{
    // The sample's clouds carry no base transformation: nothing to read.
    EXPECT_TRUE(model->DoPointCloudUpgrade(model->Db(), DbVersion(7, 3, 9)));

    // A model whose clouds have transformations.
    QTemporaryDir otherDir;
    const std::wstring path = (otherDir.path() + QStringLiteral("/Scans.sqlite")).toStdWString();
    {
        QString error;
        auto db = Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        const ClassID clouds =
            db->AddClass(L"PointCloud", 103, {{L"Uri", fdo::DataType_String}, {L"BaseXForm", fdo::DataType_BLOB}});
        ASSERT_NE(clouds, -1);
        DatabaseTable table(db.get(), clouds);
        auto add = [&](const wchar_t* uri, bool transformed) {
            table.clearPending();
            table.set(L"Uri", std::wstring(uri));
            if (transformed)
                table.set(L"BaseXForm", QByteArray("xform"));
            ASSERT_GT(table.insert(), 0);
        };
        add(L"scans/upper.QVS", true); // other case: not a cloud of that kind
        add(L"scans/plain.qvp", false); // no transformation
        add(L"scans/known.qvs", true);  // has its information file
        add(L"scans/other.las", true);
        ASSERT_TRUE(db->CommitChanges("clouds", 0));
    }
    DatabaseUpgradeJournal otherJournal;
    KvonModel scans;
    ASSERT_TRUE(scans.open(path, L"", L"", otherJournal, L""));
    const std::wstring data = scans.getModelDataFolder();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(data) + QStringLiteral("scans")));
    ASSERT_TRUE(PointCloudInfoSerializer::write(PointCloudInfoSerializer::getJsonFileName(data + L"scans/known.qvs"),
                                                PointCloudInfo()));
    EXPECT_TRUE(scans.DoPointCloudUpgrade(scans.Db(), DbVersion(7, 3, 9)));

    // An information file that is a link (here one that leads nowhere) is not
    // followed: it is set aside and named, and the cloud goes on without it.
    const QString known = QString::fromStdWString(PointCloudInfoSerializer::getJsonFileName(data + L"scans/known.qvs"));
    ASSERT_TRUE(QFile::remove(known));
    ASSERT_TRUE(QFile::link(otherDir.path() + QStringLiteral("/gone.json"), known));
    SideFile::TakeSetAside();
    EXPECT_TRUE(scans.DoPointCloudUpgrade(scans.Db(), DbVersion(7, 3, 9)));
    EXPECT_EQ(SideFile::TakeSetAside(), std::vector<std::wstring>{known.toStdWString()});
    EXPECT_TRUE(QFileInfo(known + QStringLiteral(".unreadable")).isSymLink());
    ASSERT_TRUE(PointCloudInfoSerializer::write(known.toStdWString(), PointCloudInfo()));

    // A transformed cloud without information must be read, which fails here.
    DatabaseTable table(scans.Db(), L"PointCloud");
    table.set(L"Uri", std::wstring(L"scans/new.qvs"));
    table.set(L"BaseXForm", QByteArray("xform"));
    ASSERT_GT(table.insert(), 0);
    oriv::test::LogCapture log(Log::Error);
    EXPECT_TRUE(scans.DoPointCloudUpgrade(scans.Db(), DbVersion(7, 4, 0))); // current enough: untouched
    EXPECT_FALSE(log.contains(L"Invalid point cloud data"));
    EXPECT_FALSE(scans.DoPointCloudUpgrade(scans.Db(), DbVersion(7, 3, 9)));
    EXPECT_TRUE(log.contains(L"Invalid point cloud data"));
}

// A terrain texture counts as there only as a regular file inside the files
// folder reached without a link; a path out of the folder, a link or a folder
// is reported like a missing file, whatever lies where it points.
TEST_F(KvonModelFoldersTest, ChangedDataResourcesTrustOnlyRegularFilesInsideTheFilesFolder)
{
    const QString files = filesFolder();
    ASSERT_TRUE(QDir().mkpath(files + QStringLiteral("tex")));
    const auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("tif") == 3;
    };
    ASSERT_TRUE(touch(files + QStringLiteral("tex/present.tif")));
    ASSERT_TRUE(touch(modelDir.path() + QStringLiteral("/outside.tif")));
    ASSERT_TRUE(QFile::link(files + QStringLiteral("tex/present.tif"), files + QStringLiteral("tex/link.tif")));

    auto def = std::make_shared<fdo::TableDef>(L"DataSource");
    def->AddColumn(fdo::ColumnDef(CityObject::_Uri(), fdo::DataType_String));
    def->AddColumn(fdo::ColumnDef(CityObject::_DataSourceID(), fdo::DataType_String));
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("tex/present.tif"), false},
        {QStringLiteral("tex/missing.tif"), true},
        {QStringLiteral("../outside.tif"), true},
        {modelDir.path() + QStringLiteral("/outside.tif"), true},
        {QStringLiteral("tex/link.tif"), true},
        {QStringLiteral("tex"), true},
    };
    std::vector<fdo::Row> rows;
    std::set<std::wstring> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        fdo::Row row(def);
        row.Set(CityObject::_Uri(), fdo::Value(cases[i].first.toStdWString()));
        row.Set(CityObject::_DataSourceID(), fdo::Value(std::to_wstring(i)));
        rows.push_back(row);
        if (cases[i].second)
            expected.insert(std::to_wstring(i));
    }
    std::set<std::wstring> changed;
    model->DetectChangedDataResources(L"DataSource", rows, changed);
    EXPECT_EQ(changed, expected);
    // Other classes name no files.
    model->DetectChangedDataResources(L"Building", rows, changed);
    EXPECT_TRUE(changed.empty());
}
