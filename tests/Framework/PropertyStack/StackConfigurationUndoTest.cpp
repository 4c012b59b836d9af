// The property stack's configuration over a real model: its step, made as
// the stack module makes it after the configuration file was written, is
// undone and redone with the file, and the feature edit before it stays.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/KvonDocument.h>

#include <Oriv_CoreAPI/UndoType.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace doctest;

namespace {

// Adds plain file access to the document fixture. Both helpers work on raw bytes, so the
// comparisons are exact.
class StackConfigurationUndoTest : public DocumentTest {
protected:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A fatal gtest assertion returns from the enclosing function, which must therefore return
        // void. It leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // The marker keeps a missing file from being mistaken for an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(StackConfigurationUndoTest, UndoPutsTheStackConfigurationBack)
{
    loadedApp();
    TestDocument& d = boundDocument();
    const int64_t hall = ids(L"Building").front();
    setHeight(hall, 77.0);
    // Closes the height edit as a step of its own, so that undoing the configuration steps does
    // not take it along.
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("Edit feature"), kvon::UndoType_Default));

    const QString folder = QString::fromStdWString(d.GetUnverPath()) + QStringLiteral("Stack/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("CustomPanelSchema.json");
    // Each version is written before its checkpoint, so that the step includes the file as it then
    // is.
    write(file, R"({"Building":["RoofHeight"]})");
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("Stack configuration changed"), kvon::UndoType_NoTileCache));
    write(file, R"({"Building":["Name","RoofHeight"]})");
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("Stack configuration changed"), kvon::UndoType_NoTileCache));

    // The first undo brings back the version with one entry. The second goes back to before the
    // file existed, so the file itself must disappear, and the height edit is next in line.
    d.UndoSomething();
    EXPECT_EQ(read(file), QByteArray(R"({"Building":["RoofHeight"]})"));
    d.UndoSomething();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_DOUBLE_EQ(height(hall), 77.0) << "the feature edit before stays";
    EXPECT_STREQ(d.UndoMessage(), "Edit feature");
    d.RedoSomething();
    d.RedoSomething();
    EXPECT_EQ(read(file), QByteArray(R"({"Building":["Name","RoofHeight"]})"));
}

} // namespace
