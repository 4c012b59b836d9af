#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/FdoFileDataProvider.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::api::DataImportConfig;
using kvon::api::FdoFileDataProvider;

class FdoFileDataProviderTest : public ::testing::Test {
protected:
    std::wstring featureFile(const QString& name, const std::vector<std::string>& tables)
    {
        const std::wstring path = dir.filePath(name).toStdWString();
        std::wstring error;
        auto db = fdo::Database::Open(path, fdo::Database::Open_Create, &error);
        EXPECT_TRUE(db) << std::string(error.begin(), error.end());
        for (const std::string& table : tables)
            EXPECT_TRUE(db->Exec("CREATE TABLE \"" + table + "\" (id INTEGER PRIMARY KEY, name TEXT)"));
        return path;
    }

    struct Connected {
        bool result = false;
        std::vector<std::shared_ptr<DataImportConfig>> configs;
        std::vector<std::wstring> errors;
    };

    static Connected connect(FdoFileDataProvider& provider, const std::vector<std::wstring>& paths)
    {
        Connected out;
        out.result = provider.filesConnect(
            nullptr,
            [&out](const std::shared_ptr<DataImportConfig>& config) {
                out.configs.push_back(config);
                return true;
            },
            paths,
            [&out](const wchar_t* text) {
                out.errors.emplace_back(text);
                return true;
            });
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(FdoFileDataProviderTest, EachDataStoreOfASQLiteFileBecomesADataSource)
{
    FdoFileDataProvider provider(FdoFileDataProvider::SQLiteProviderName());
    const std::wstring parcels = featureFile(QStringLiteral("parcels.sqlite"), {"Parcel", "Owner"});
    const std::wstring trees = featureFile(QStringLiteral("trees.db"), {"Tree"});

    const Connected out = connect(provider, {parcels, trees});
    EXPECT_TRUE(out.result);
    EXPECT_TRUE(out.errors.empty());
    ASSERT_EQ(out.configs.size(), 3u);
    EXPECT_EQ(out.configs[0]->name, L"parcels - Parcel");
    EXPECT_EQ(out.configs[0]->connectionString, L"File=" + parcels + L";DataStore=Parcel");
    EXPECT_EQ(out.configs[1]->name, L"parcels - Owner");
    EXPECT_EQ(out.configs[2]->name, L"trees") << "a file with one data store is named after the file";
    EXPECT_EQ(out.configs[2]->id(), 0) << "connecting stores nothing";
}

TEST_F(FdoFileDataProviderTest, AModelFileListsItsFeatureClassesOnly)
{
    // Its journal, GeoPackage metadata and spatial index are no data to import.
    const std::wstring path = dir.filePath(QStringLiteral("City.sqlite")).toStdWString();
    {
        QString error;
        auto model = kvon::Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(model) << error.toStdString();
        ASSERT_NE(model->AddClass(L"Road", kvon::ClassType(205), {}, &error), -1) << error.toStdString();
    }
    FdoFileDataProvider provider(FdoFileDataProvider::SQLiteProviderName());
    const Connected out = connect(provider, {path});
    EXPECT_TRUE(out.result);
    ASSERT_EQ(out.configs.size(), 1u);
    EXPECT_EQ(out.configs[0]->connectionString, L"File=" + path + L";DataStore=Road");
}

TEST_F(FdoFileDataProviderTest, FilesThatAreNoFeatureDatabasesAreReportedAndTheOthersStillConnect)
{
    FdoFileDataProvider provider(FdoFileDataProvider::SQLiteProviderName());
    const std::wstring empty = featureFile(QStringLiteral("empty.sqlite"), {});
    const std::wstring text = dir.filePath(QStringLiteral("notes.db")).toStdWString();
    QFile notes(QString::fromStdWString(text));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a database at all, just some words in a file");
    notes.close();
    const std::wstring good = featureFile(QStringLiteral("good.sqlite"), {"Road"});

    const Connected out = connect(provider, {empty, text, good});
    EXPECT_TRUE(out.result);
    ASSERT_EQ(out.configs.size(), 1u);
    EXPECT_EQ(out.configs[0]->name, L"good");
    ASSERT_EQ(out.errors.size(), 2u);
    EXPECT_EQ(out.errors[0], L"'" + empty + L"' holds no feature data.");
    EXPECT_NE(out.errors[1].find(text), std::wstring::npos);
}

TEST_F(FdoFileDataProviderTest, TheRegistryKnowsTheSQLiteFilesAndAnUnknownDriverReadsNothing)
{
    std::vector<std::wstring> names;
    kvon::api::DataProviderRegistry::Instance().Enumerate(L".SQLite", [&names](const auto& provider) {
        names.push_back(provider->getName());
        return true;
    });
    EXPECT_EQ(names, std::vector<std::wstring>{L"OSGeo.SQLite"});

    FdoFileDataProvider unknown(L"OSGeo.SHP");
    EXPECT_FALSE(unknown.isEnabled());
    int extensions = 0;
    unknown.getExtensions([&extensions](const wchar_t*) { return ++extensions, true; });
    EXPECT_EQ(extensions, 0);
    const Connected out = connect(unknown, {dir.filePath(QStringLiteral("x.shp")).toStdWString()});
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errors, std::vector<std::wstring>{L"The provider 'OSGeo.SHP' is not available."});
}

// A table with geometry and no system of its own needs the one chosen for
// it; a table without geometry, or a file that declares its system, does not.
TEST_F(FdoFileDataProviderTest, ASourceKnowsWhetherItNeedsAChosenCoordinateSystem)
{
    const auto write = [this](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return dir.filePath(name).toStdWString();
    };
    FdoFileDataProvider csv(L"CSV");
    const struct {
        QString name;
        QByteArray text;
        bool needs;
    } cases[] = {
        {QStringLiteral("points.csv"), "WKT,name\n\"POINT (1 2)\",a\n", true},
        {QStringLiteral("names.csv"), "id,name\n1,a\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Connected out = connect(csv, {write(c.name, c.text)});
        ASSERT_EQ(out.configs.size(), 1u) << (out.errors.empty() ? std::string() : QString::fromStdWString(out.errors[0]).toStdString());
        const auto* config = dynamic_cast<const kvon::api::FdoDataImportConfig*>(out.configs[0].get());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->srcNeedsCoordinateSystem(), c.needs);
        EXPECT_FALSE(config->srcCS);
    }

    FdoFileDataProvider geojson(L"GeoJSON");
    const Connected located = connect(
        geojson, {write(QStringLiteral("points.geojson"),
                        R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"a"},)"
                        R"("geometry":{"type":"Point","coordinates":[1,2]}}]})")});
    ASSERT_EQ(located.configs.size(), 1u);
    const auto* config = dynamic_cast<const kvon::api::FdoDataImportConfig*>(located.configs[0].get());
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->srcCS) << "the file's own system";
    EXPECT_FALSE(config->srcNeedsCoordinateSystem());
}

} // namespace
