#include <Framework/CityDirectory.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/SampleModel.h>

#include <QDateTime>

namespace {

using kvon::CityDirectory;

class CityDirectoryTest : public ::testing::Test {
protected:
    // An empty file at `relative` below the temporary folder.
    void touch(const QString& relative)
    {
        const QString path = temp.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    }

    size_t countLines(const oriv::test::LogCapture& log, kvon::Log::Level level, const std::wstring& text)
    {
        return log.count(level, text);
    }

    QTemporaryDir temp;
};

TEST_F(CityDirectoryTest, BuildsTheAbsolutePathsOfAModel)
{
    const QString folder = temp.path();
    const CityDirectory directory(folder);
    EXPECT_EQ(directory.cityDirectory(), folder);
    EXPECT_EQ(directory.cityPath("Town"), folder + "/Town.sqlite");
    EXPECT_EQ(directory.filesFolder("Town"), folder + "/Town.files/");
    EXPECT_EQ(directory.unverFolder("Town"), folder + "/Town.files/unversioned/");

    // A relative folder or one with a trailing separator gives the same
    // absolute paths; the root folder gets no doubled separator.
    const QString relative = QDir::current().relativeFilePath(folder);
    for (const QString& variant : {relative, folder + "/", folder + "/./"}) {
        SCOPED_TRACE(variant.toStdString());
        const CityDirectory other(variant);
        EXPECT_EQ(other.cityPath("Town"), folder + "/Town.sqlite");
        EXPECT_EQ(other.filesFolder("Town"), folder + "/Town.files/");
    }
    EXPECT_EQ(CityDirectory("/").filesFolder("Town"), "/Town.files/");
    EXPECT_EQ(CityDirectory("/").cityPath("Town"), "/Town.sqlite");

    // Copies keep the folder.
    CityDirectory copy(CityDirectory("/elsewhere"));
    copy = directory;
    EXPECT_EQ(copy.cityPath("Town"), folder + "/Town.sqlite");
}

TEST_F(CityDirectoryTest, AnInvalidModelNameGivesNoPath)
{
    const CityDirectory directory(temp.path());
    for (const char* name : {"", "../Town", "sub/Town", "a\\b", "Town?", "Tab\tTown"}) {
        SCOPED_TRACE(name);
        oriv::test::LogCapture log(kvon::Log::Error);
        EXPECT_EQ(directory.cityPath(name), QString());
        EXPECT_EQ(countLines(log, kvon::Log::Error, L"Invalid city name: "), 1u);
    }
}

TEST_F(CityDirectoryTest, AFolderWithInvalidCharactersIsNotKept)
{
    oriv::test::LogCapture log(kvon::Log::Warning);
    const CityDirectory directory(temp.filePath("bad|folder"));
    EXPECT_EQ(directory.cityDirectory(), QString());
    EXPECT_EQ(countLines(log, kvon::Log::Warning, L"Model directory contains invalid characters"), 1u);
    EXPECT_FALSE(directory.checkAndCreateCityDir());
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("bad|folder")));
}

TEST_F(CityDirectoryTest, CreatesTheFolderWhenItIsMissing)
{
    // Missing, with missing parents: made.
    const CityDirectory nested(temp.filePath("a/b/models"));
    EXPECT_TRUE(nested.checkAndCreateCityDir());
    EXPECT_TRUE(QFileInfo(temp.filePath("a/b/models")).isDir());

    // Existing: left as it is.
    touch("a/b/models/Town.sqlite");
    EXPECT_TRUE(nested.checkAndCreateCityDir());
    EXPECT_EQ(QDir(temp.filePath("a/b/models")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"Town.sqlite"});

    // A file in the way is no folder for models.
    touch("plain");
    EXPECT_FALSE(CityDirectory(temp.filePath("plain")).checkAndCreateCityDir());
    EXPECT_FALSE(CityDirectory(QString()).checkAndCreateCityDir());
}

TEST_F(CityDirectoryTest, ListsTheModelDatabasesOfTheFolder)
{
    for (const char* name : {"b.sqlite", "A.sqlite", "C.SQLITE", "b.sqlite-wal", "notes.txt", "b.files/inner.sqlite"})
        touch(name);
    QDir(temp.path()).mkdir("folder.sqlite");

    const QString folder = temp.path();
    EXPECT_EQ(CityDirectory(folder).availableCityPaths(QString()),
              QStringList({folder + "/A.sqlite", folder + "/C.SQLITE", folder + "/b.sqlite"}));
    EXPECT_EQ(CityDirectory(temp.filePath("missing")).availableCityPaths(QString()), QStringList());
}

TEST(CityDirectoryModelTest, ReadsInformationDateAndSizeOfAModel)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(kvon::CreateSampleModel(dir.path(), "Town", &error)) << error.toStdString();
    const CityDirectory folder(dir.path());

    kvon::api::CityInfo info;
    ASSERT_TRUE(CityDirectory::cityInfo(info, folder.cityPath("Town")));
    EXPECT_EQ(info.name, L"Town");
    EXPECT_FALSE(CityDirectory::cityInfo(info, folder.cityPath("Missing")));

    const QDateTime date = QDateTime::fromString(folder.modificationDate("Town"), Qt::ISODate);
    ASSERT_TRUE(date.isValid());
    EXPECT_LE(qAbs(date.secsTo(QDateTime::currentDateTime())), 600);
    EXPECT_TRUE(folder.modificationDate("Missing").isEmpty());

    EXPECT_GT(folder.sizeOnDisk("Town"), uint64_t(QFileInfo(folder.cityPath("Town")).size()));
    EXPECT_EQ(folder.sizeOnDisk("Missing"), 0u);
}

} // namespace
