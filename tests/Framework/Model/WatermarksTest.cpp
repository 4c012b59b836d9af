#include "Framework/Views/ViewTestSupport.h"

#include "common/FuzzLoop.h"
#include "common/LogCapture.h"

#include <Framework/Model/Watermark.h>
#include <Framework/Model/WatermarkUi.h>
#include <Framework/Model/WatermarksUi.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Framework/Widgets/WatermarkGizmo.h>

#include <Oriv_Json/Dom.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using kvon::Vec2f;
using kvon::Watermark;
using kvon::WatermarksUi;
using kvon::WatermarkUi;

namespace watermarktest {

// The document view over the sample model, with pictures to choose from
// outside the model.
class WatermarksTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        watermarks = view->GetWatermarks();
        ASSERT_NE(watermarks, nullptr);
        folder = watermarks->getWatermarksFolder();
        ASSERT_EQ(folder, model->GetCityDataFolder() + "Resources/Watermarks/");
    }

    QString picture(const QString& name, int width = 40, int height = 20)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = pictures.path() + "/" + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    bool stored(const QString& name) const
    {
        return QFileInfo::exists(folder + name + ".json") && QFileInfo::exists(folder + name + ".png");
    }

    QStringList names() const
    {
        QStringList list;
        watermarks->getNames(list);
        return list;
    }

    QStringList checkpointTexts() const
    {
        QStringList texts;
        for (const auto& c : doc->checkpoints)
            texts << c.text;
        return texts;
    }

    QTemporaryDir pictures;
    WatermarksUi* watermarks = nullptr;
    QString folder;
};

} // namespace watermarktest

using watermarktest::WatermarksTest;

TEST_F(WatermarksTest, APictureAddedTwiceGivesTwoWatermarksWithTheirOwnFiles)
{
    const QString logo = picture("logo.png");
    QSignalSpy added(watermarks, &WatermarksUi::watermarkAdded);
    WatermarkUi* first = watermarks->createAndAddWatermark(logo, true);
    WatermarkUi* second = watermarks->createAndAddWatermark(logo, false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), "logo");
    EXPECT_EQ(second->name(), "logo (2)");
    EXPECT_EQ(names(), (QStringList{"logo", "logo (2)"}));
    EXPECT_EQ(added.count(), 2);
    EXPECT_EQ(checkpointTexts(), QStringList{"Add watermark"});
    EXPECT_EQ(doc->checkpoints.back().type, kvon::UndoType_Default);
    EXPECT_TRUE(stored("logo"));
    ASSERT_NE(first->gizmo(), nullptr);
    EXPECT_TRUE(view->canvasGizmoManager()->Contains(first->gizmo()));
    EXPECT_EQ(first->sourceUri(), logo);

    // Not a picture, or not a file: nothing is added.
    QFile text(pictures.path() + "/notes.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_EQ(watermarks->createAndAddWatermark(text.fileName(), true), nullptr);
    EXPECT_EQ(watermarks->createAndAddWatermark(pictures.path() + "/missing.png", true), nullptr);
    EXPECT_FALSE(first->setSourceUri(text.fileName(), true));
    EXPECT_EQ(watermarks->count(), 2);
    EXPECT_EQ(doc->checkpoints.size(), 1u);
}

TEST_F(WatermarksTest, EditsCommitAndSignalOnlyWhenTheyChangeSomething)
{
    WatermarkUi* mark = watermarks->createAndAddWatermark(picture("stamp.png"), false);
    ASSERT_TRUE(mark);
    QSignalSpy changed(mark, &WatermarkUi::watermarkChanged);

    mark->setImageAnchor(mark->imageAnchor(), true);
    mark->setOpacity(mark->opacity(), true);
    mark->setPosition(mark->position(), true);
    mark->setSize(mark->size(), true);
    mark->setVisible(mark->visible(), true);
    for (const Vec2f& outside : {Vec2f(1.01f, 0.5f), Vec2f(-0.01f, 0.5f), Vec2f(0.5f, 2.0f)}) {
        mark->setPosition(outside, true);
        mark->setSize(outside, true);
    }
    mark->setOpacity(1.5f, true);
    mark->setOpacity(-0.1f, true);
    EXPECT_TRUE(doc->checkpoints.empty());
    EXPECT_EQ(changed.count(), 0);

    mark->setPosition(Vec2f(1.0f, 0.0f), true);
    mark->setOpacity(0.5f, true);
    mark->setImageAnchor(4, true);
    mark->setSize(Vec2f(0.5f, 0.25f), true);
    mark->setVisible(false, true);
    EXPECT_EQ(checkpointTexts(), (QStringList{"Edit watermark position", "Edit watermark transparency",
                                              "Edit watermark anchor", "Edit watermark size",
                                              "Toggle watermark visibility"}));
    EXPECT_EQ(changed.count(), 5);
    ASSERT_NE(mark->gizmo(), nullptr) << "rebuilt after each change";
    EXPECT_FALSE(mark->gizmo()->IsShown());
    EXPECT_EQ(mark->gizmo()->layout().anchor, 4);

    // What was committed is on disk.
    kvon::Dom dom;
    ASSERT_TRUE(kvon::DomReaderJson::FromFilename((folder + "stamp.json").toStdWString(), dom));
    EXPECT_EQ(dom["Anchor"].asInt(), 4);
    EXPECT_DOUBLE_EQ(dom["Opacity"].asDouble(), 0.5);
    EXPECT_FALSE(dom["Visible"].asBool(true));
    EXPECT_FLOAT_EQ(dom["Position"][0].asFloat(), 1.0f);

    mark->setSelected(true);
    EXPECT_TRUE(mark->selected());
    EXPECT_EQ(doc->checkpoints.size(), 5u);
}

TEST_F(WatermarksTest, RenamingOntoATakenNameGivesAUniqueOneAndMovesTheFilesWithTheCommit)
{
    WatermarkUi* logo = watermarks->createAndAddWatermark(picture("logo.png"), true);
    WatermarkUi* seal = watermarks->createAndAddWatermark(picture("seal.png"), true);
    ASSERT_TRUE(logo && seal);
    QSignalSpy renamed(watermarks, &WatermarksUi::watermarkRenamed);

    seal->setName("logo", true);
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), "logo (2)");
    EXPECT_EQ(renamed.at(0).at(1).toString(), "seal");
    EXPECT_EQ(seal->name(), "logo (2)");
    EXPECT_EQ((*watermarks)["logo (2)"], seal);
    EXPECT_EQ((*watermarks)["seal"], nullptr);
    EXPECT_EQ(checkpointTexts().back(), "Edit watermark name");

    kvon::Dom dom;
    ASSERT_TRUE(kvon::DomReaderJson::FromFilename((folder + "logo (2).json").toStdWString(), dom));
    EXPECT_EQ(dom["Name"].asString(), "logo (2)");
    EXPECT_TRUE(stored("logo (2)"));
    EXPECT_FALSE(QFileInfo::exists(folder + "seal.json")) << "the commit removed the old files";
    EXPECT_FALSE(QFileInfo::exists(folder + "seal.png"));
    EXPECT_TRUE(stored("logo")) << "the other watermark keeps its files";

    // Names that would leave the folder are refused.
    for (const char* bad : {"../escape", "sub/name", "", "..", "a\\b"})
        seal->setName(bad, true);
    EXPECT_EQ(seal->name(), "logo (2)");
    EXPECT_EQ(renamed.count(), 1);
}

TEST_F(WatermarksTest, DeletingRemovesTheFilesAtOnceAndTheNextStepRecordsIt)
{
    ASSERT_TRUE(watermarks->createAndAddWatermark(picture("logo.png"), true));
    ASSERT_TRUE(watermarks->createAndAddWatermark(picture("seal.png"), true));
    ASSERT_TRUE(watermarks->createAndAddWatermark(picture("stamp.png"), true));
    QSignalSpy removed(watermarks, &WatermarksUi::watermarkRemoved);

    // Without a commit the files go all the same: a reload does not bring
    // the watermark back.
    const size_t before = doc->checkpoints.size();
    watermarks->deleteWatermark("logo", false);
    watermarks->deleteWatermark("unknown", true);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(doc->checkpoints.size(), before);
    EXPECT_FALSE(watermarks->containsWatermark("logo"));
    EXPECT_FALSE(QFileInfo::exists(folder + "logo.json"));
    EXPECT_FALSE(QFileInfo::exists(folder + "logo.png"));
    ASSERT_TRUE(watermarks->reload());
    EXPECT_FALSE(watermarks->containsWatermark("logo"));

    // The panel deletes without a commit, then commits once: that step holds
    // the removal, and undo brings the files back.
    watermarks->deleteWatermark("seal", false);
    watermarks->commitDelete();
    EXPECT_EQ(checkpointTexts().back(), "Delete watermark");
    EXPECT_FALSE(QFileInfo::exists(folder + "seal.json"));
    EXPECT_TRUE(stored("stamp"));

    QSignalSpy reset(watermarks, &WatermarksUi::watermarksReset);
    doc->UndoSomething();
    EXPECT_TRUE(stored("seal"));
    EXPECT_TRUE(stored("logo")) << "the uncommitted deletion went into the same step";
    EXPECT_GE(reset.count(), 1) << "the restored files are read again";
    EXPECT_TRUE(watermarks->containsWatermark("seal"));
    ASSERT_NE((*watermarks)["seal"], nullptr);
    EXPECT_NE((*watermarks)["seal"]->gizmo(), nullptr);

    // With the commit flag the deletion is its own step.
    watermarks->deleteWatermark("stamp", true);
    EXPECT_EQ(checkpointTexts().back(), "Delete watermark");
    EXPECT_FALSE(QFileInfo::exists(folder + "stamp.png"));
    EXPECT_TRUE(stored("seal"));
}

TEST_F(WatermarksTest, AFileChangeInTheFolderRebuildsTheCollectionQuietly)
{
    ASSERT_TRUE(watermarks->createAndAddWatermark(picture("logo.png"), true));
    QSignalSpy added(watermarks, &WatermarksUi::watermarkAdded);
    QSignalSpy reset(watermarks, &WatermarksUi::watermarksReset);
    Q_EMIT doc->FileChanged(L"resources/watermarks/logo.json");
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(names(), QStringList{"logo"});
    Q_EMIT doc->FileChanged(L"styles/whatever.json");
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(WatermarksTest, StoredNamesNeverLeaveTheFolderAndLostPicturesDrawNothing)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // A record whose name would write outside the folder, one without its
    // picture and one that is no JSON.
    const auto write = [this](const QString& name, const QByteArray& content) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write("evil.json", R"({"Name": "../../../escaped", "Anchor": 2})");
    write("lost.json", R"({"Name": "lost", "Anchor": 3, "Position": [0.1, 0.2], "Size": [0.3, 0.4]})");
    write("broken.json", "{");
    oriv::test::LogCapture log;
    EXPECT_FALSE(watermarks->reload()) << "some files could not be read";

    EXPECT_EQ(names(), QStringList{"lost"});
    WatermarkUi* lost = (*watermarks)["lost"];
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->imageAnchor(), 3);
    EXPECT_FALSE(lost->image());
    EXPECT_EQ(lost->gizmo(), nullptr) << "kept, but nothing to draw";

    lost->setOpacity(0.5f, true);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).absoluteFilePath("../../../escaped.json")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).absoluteFilePath("../../../escaped.png")));

    // The record itself refuses such names however it gets them.
    Watermark record(folder.toStdWString());
    for (const wchar_t* bad : {L"../x", L"/etc/x", L"a/b", L"a\\b", L"..", L"", L"c:x"})
        EXPECT_FALSE(record.setName(bad)) << QString::fromWCharArray(bad).toStdString();
    kvon::Dom dom = kvon::Dom::Object();
    dom["Name"] = "../x";
    EXPECT_FALSE(record.fromDom(dom));
    EXPECT_TRUE(record.getName().empty());
    EXPECT_TRUE(record.setName(L"plain name (2)"));
}

TEST(WatermarkFuzz, StoredRecords)
{
    QTemporaryDir dir;
    const std::wstring folder = (dir.path() + "/").toStdWString();
    std::vector<QByteArray> seeds = {
        R"({"Name": "logo", "SourceUri": "/tmp/logo.png", "Anchor": 8, "SizeMode": 0, "Position": [0.02, 0.02],)"
        R"( "Size": [0.2, 0.2], "Opacity": 1.0, "Visible": true})",
        R"({"Name": "a", "Anchor": -1, "SizeMode": 7, "Position": [1e300, -1], "Size": [0, 0], "Opacity": -3})",
    };
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"Name\"", "\"Anchor\"", "\"SizeMode\"", "\"Position\"", "\"Size\"", "\"Opacity\"",
                          "\"Visible\"", "\"SourceUri\"", "\"../\"", "[", "]", "{", "}", ":", ",", "1e309", "-0",
                          "null", "true", "9223372036854775807"};
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop(
        "WatermarkRecord", seeds,
        [&](const QByteArray& input) {
            const kvon::Dom dom = kvon::Dom::FromJson(input.toStdString());
            Watermark record(folder);
            if (!record.fromDom(dom))
                return;
            // An accepted record names files of its folder and reads back.
            if (!Watermark::IsValidName(record.getName()))
                failure.record(input, L"accepted a name that leaves the folder: " + record.getName());
            kvon::Dom written;
            Watermark again(folder);
            if (!record.toDom(written) || !again.fromDom(written) || again.getName() != record.getName() ||
                again.anchor != record.anchor || again.visible != record.visible)
                failure.record(input, std::string("does not read back"));
        },
        options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}
