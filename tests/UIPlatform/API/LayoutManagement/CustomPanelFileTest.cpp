/*
 * Checks how CustomPanelFile stores, resets and reads custom panel rows in a JSON file. A store or
 * reset changes one key under AssetList, keeps the file's other content and puts an unreadable
 * file aside first. The fixture writes raw bytes past the class and reads back through a new
 * CustomPanelFile, so the checks see the disk and not what the object under test remembers.
 */
#include <UIPlatform/API/LayoutManagement/CustomPanelFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::CustomPanelFile;
using kvon::Dom;

namespace {

class CustomPanelFileTest : public ::testing::Test {
protected:
    // The Stack folder does not exist when a test starts; either writeRaw or the class under test
    // has to create it.
    QString filePath() const { return m_dir.filePath("Stack/CustomPanelSchema.json"); }
    std::wstring path() const { return filePath().toStdWString(); }

    // A failed ASSERT leaves only this helper, not the calling test. The QFile closes as it goes
    // out of scope, so the bytes are on disk on return.
    void writeRaw(const QByteArray& bytes)
    {
        QDir().mkpath(m_dir.filePath("Stack"));
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An empty result means either an empty file or one that could not be opened.
    QByteArray readRaw(const QString& name) const
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    Dom readBack() const
    {
        Dom root;
        EXPECT_TRUE(CustomPanelFile(path()).read(root));
        return root;
    }

    QTemporaryDir m_dir;
};

TEST_F(CustomPanelFileTest, StoreCreatesTheFolderAndKeepsOtherKeys)
{
    ASSERT_FALSE(QDir(m_dir.filePath("Stack")).exists());
    CustomPanelFile file(path());
    // A panel without rows is not written, so "Empty" must be absent later. Rows keep the order
    // given, zeta before alpha, and each is stored as a member whose key and value are both the
    // name.
    ASSERT_TRUE(file.store("Road", {{"General", {"zeta", "alpha"}}, {"Empty", {}}, {"Lanes", {"width"}}}));
    const QByteArray text = readRaw(filePath());
    EXPECT_TRUE(text.contains("\r\n\t")) << "tab indentation and CRLF line ends";

    Dom root = readBack();
    EXPECT_EQ(CustomPanelFile::propertyNames(root, "Road", "General"), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(root["AssetList"]["Road"]["Panels"]["General"]["zeta"], Dom("zeta"));
    EXPECT_FALSE(root["AssetList"]["Road"]["Panels"].has("Empty"));

    // A second key and the file's other members live beside it.
    writeRaw(QByteArray::fromStdString(
        [&] {
            Dom withOthers = root;
            withOthers["Version"] = Dom(3);
            withOthers["AssetList"]["Road"]["Extra"] = Dom("kept");
            return withOthers.ToJson();
        }()));
    // The file was rewritten behind this object's back, so the store must start from the disk
    // content and not from anything it kept from its first write.
    ASSERT_TRUE(file.store("Bridge", {{"Deck", {"thickness"}}}));
    root = readBack();
    EXPECT_EQ(root["Version"], Dom(3));
    EXPECT_EQ(root["AssetList"]["Road"]["Extra"], Dom("kept"));
    EXPECT_EQ(CustomPanelFile::propertyNames(root, "Bridge", "Deck"), std::vector<std::string>{"thickness"});

    // Storing the key again replaces its panels but keeps its other members.
    ASSERT_TRUE(file.store("Road", {{"Lanes", {"count"}}}));
    root = readBack();
    EXPECT_FALSE(root["AssetList"]["Road"]["Panels"].has("General"));
    EXPECT_EQ(root["AssetList"]["Road"]["Extra"], Dom("kept"));

    // Nothing custom left: the key goes, the others stay.
    ASSERT_TRUE(file.store("Road", {{"Lanes", {}}}));
    root = readBack();
    // Removing the last custom row removes the whole key, and with it the Extra member that the
    // previous store had kept.
    EXPECT_FALSE(root["AssetList"].has("Road"));
    EXPECT_TRUE(root["AssetList"].has("Bridge"));
    // Creating a missing file and changing a readable one put nothing aside.
    EXPECT_TRUE(file.keptAsidePath().empty());
}

TEST_F(CustomPanelFileTest, ResetRemovesOnlyTheKey)
{
    CustomPanelFile file(path());
    ASSERT_TRUE(file.store("Road", {{"General", {"a"}}}));
    ASSERT_TRUE(file.store("Bridge", {{"Deck", {"b"}}}));
    ASSERT_TRUE(file.reset("Road"));
    Dom root = readBack();
    EXPECT_FALSE(root["AssetList"].has("Road"));
    EXPECT_TRUE(root["AssetList"].has("Bridge"));

    // Resetting a key that is not there still writes a readable file.
    ASSERT_TRUE(file.reset("Missing"));
    EXPECT_TRUE(readBack()["AssetList"].has("Bridge"));
}

TEST_F(CustomPanelFileTest, MissingFileReadsAsUnusableAndStartsEmpty)
{
    CustomPanelFile file(path());
    // The starting value shows that a failed read sets the output to null and does not leave the
    // old content in it.
    Dom root = Dom("stale");
    EXPECT_FALSE(file.read(root));
    EXPECT_TRUE(root.isNull());
    EXPECT_TRUE(CustomPanelFile::propertyNames(root, "Road", "General").empty());

    QDir().mkpath(m_dir.filePath("Stack"));
    ASSERT_TRUE(file.reset("Road"));
    EXPECT_TRUE(readBack().isObject());
    EXPECT_FALSE(readBack().has("AssetList")) << "a reset adds nothing to an empty file";
}

// A file that cannot be read is the user's earlier work: writing must not
// destroy it, but keep it beside the new file.
TEST_F(CustomPanelFileTest, UnreadableFileIsKeptAsideNotOverwritten)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    // Unreadable covers more than bad syntax: the array is valid JSON but no object, and the last
    // file has no bytes at all.
    const Case cases[] = {
        {"broken JSON", "{\"AssetList\": {\"Road\": {\"Panels\": {\"General\": {\"a\": \"a\"}"},
        {"array", "[1, 2, 3]"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also deletes the previous case's kept file. Otherwise the .unreadable name would be
        // taken and the check on it would meet the wrong content.
        QDir(m_dir.filePath("Stack")).removeRecursively();
        writeRaw(c.content);

        CustomPanelFile file(path());
        Dom root;
        EXPECT_FALSE(file.read(root));
        ASSERT_TRUE(file.store("Road", {{"General", {"b"}}}));
        ASSERT_FALSE(file.keptAsidePath().empty());
        EXPECT_EQ(readRaw(QString::fromStdWString(file.keptAsidePath())), c.content);
        EXPECT_EQ(CustomPanelFile::propertyNames(readBack(), "Road", "General"), std::vector<std::string>{"b"});

        // A second unreadable file does not replace the first one kept aside.
        writeRaw(c.content + " ");
        // The extra space leaves the content unreadable but tells the two copies apart. A reset
        // has to keep the file aside just as a store does.
        ASSERT_TRUE(file.reset("Road"));
        const std::wstring second = file.keptAsidePath();
        ASSERT_FALSE(second.empty());
        // The first kept file has the plain .unreadable ending, so the second needs another name.
        EXPECT_NE(QString::fromStdWString(second), filePath() + ".unreadable");
        EXPECT_EQ(readRaw(filePath() + ".unreadable"), c.content);
        EXPECT_EQ(readRaw(QString::fromStdWString(second)), c.content + " ");
    }
}

} // namespace
