// Screenshots of a document view that really draws, saved at sizes other
// than the view's and read back from the written files (CTest label
// "display"; run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <common/TestSupport.h>

#include <Framework/Widgets/ScreenShotDialog.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QSet>
#include <QTemporaryDir>

namespace shotdrawn {

using kvon::ScreenShotDialog;

class ScreenShotOfTheDrawnView : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        ScreenShotDialog::ResetDefaultValues();
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(320, 240));

        // A grey block seen from straight above, filling the middle.
        kvon::BrivoGraphicsContext* gc = view->GetGC();
        ASSERT_TRUE(gc);
        const kvon::Vec3d origin(5000.0, 5000.0, 0.0);
        std::vector<kvon::Vec3d> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(origin + kvon::Vec3d((i & 1) ? 20 : -20, (i & 2) ? 20 : -20, (i & 4) ? 10 : 0));
        kvon::SceneMesh block;
        block.closed = true;
        block.addFeature(kvon::ObjectInfo(view->Db()->GetClassID(L"Building"), 7), corners,
                         {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                          2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5},
                         kvon::Color(150, 150, 150));
        gc->renderList()->setTile(4, kvon::TileCoords(), {std::make_shared<kvon::SceneMesh>(block)});
        view->setViewPoint(kvon::ViewPoint(origin + kvon::Vec3d(0, 0, 100), origin, kvon::Vec3d(0, 1, 0)));
    }
    void TearDown() override
    {
        DocumentViewFixture::TearDown();
        ScreenShotDialog::ResetDefaultValues();
    }

    static int distinctColours(const QImage& image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        return colours.size();
    }

    // Answers the next message box with `button` and keeps its text.
    static void answerNextMessageBox(QMessageBox::StandardButton button, QString* text)
    {
        QTimer::singleShot(0, [button, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                answerNextMessageBox(button, text);
                return;
            }
            *text = box->text();
            box->button(button)->click();
        });
    }

    QTemporaryDir folder;
};

TEST_F(ScreenShotOfTheDrawnView, AnUnknownExtensionIsWrittenAsJpegWhenTheUserSaysSo)
{
    const QString path = folder.filePath(QStringLiteral("shot.xyz"));
    QString question;
    answerNextMessageBox(QMessageBox::No, &question);
    EXPECT_FALSE(ScreenShotDialog::SaveScreenShotNoUI(view, 320, 200, path, false));
    EXPECT_TRUE(question.startsWith(QStringLiteral("There is no image format associated")));
    EXPECT_FALSE(QFile::exists(path));

    answerNextMessageBox(QMessageBox::Yes, &question);
    EXPECT_TRUE(ScreenShotDialog::SaveScreenShotNoUI(view, 320, 200, path, false));
    QImage image;
    ASSERT_TRUE(image.load(path, "JPG"));
    EXPECT_EQ(image.size(), QSize(320, 200));
}

TEST_F(ScreenShotOfTheDrawnView, AnUnwritableFileIsReportedWithItsPathAndReason)
{
    const QString path = folder.filePath(QStringLiteral("missing/shot.png"));
    QString warning;
    answerNextMessageBox(QMessageBox::Ok, &warning);
    EXPECT_FALSE(ScreenShotDialog::SaveScreenShotNoUI(view, 320, 200, path, false));
    EXPECT_TRUE(warning.startsWith(QStringLiteral("The screenshot image could not be saved to file.")));
    EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(ScreenShotDialog::RecentShotDir().isEmpty());
}

TEST_F(ScreenShotOfTheDrawnView, SavesAPictureLargerThanTheViewInTheFormatOfItsExtension)
{
    for (const char* name : {"shot.png", "shot.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(ScreenShotDialog::SaveScreenShotNoUI(view, 1600, 900, path, true));
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1600, 900));
        EXPECT_GT(distinctColours(image), 1) << "blank picture";
        const QRgb middle = image.pixel(800, 450);
        EXPECT_NEAR(qRed(middle), qBlue(middle), 12) << "the grey block in the middle";
        EXPECT_GT(qGray(middle), 60);
        EXPECT_EQ(image.pixel(0, 0) >> 24, 0xffu) << "opaque";
    }
    EXPECT_EQ(ScreenShotDialog::RecentShotDir(), QFileInfo(folder.path()).absoluteFilePath());
}

TEST_F(ScreenShotOfTheDrawnView, AFileThatCannotBeWrittenLeavesNothingAndKeepsTheRecentFolder)
{
    ScreenShotDialog::Remember(800, 600, true, true, QStringLiteral("/recent"));
    const QString missing = folder.filePath(QStringLiteral("no/such/folder/shot.png"));
    EXPECT_FALSE(ScreenShotDialog::SaveScreenShotNoUI(view, 640, 480, missing, true));
    EXPECT_FALSE(QFile::exists(missing));

    const QString unknown = folder.filePath(QStringLiteral("shot.xyz"));
    EXPECT_FALSE(ScreenShotDialog::SaveScreenShotNoUI(view, 640, 480, unknown, true));
    EXPECT_FALSE(QFile::exists(unknown)) << "silent calls write no JPEG for an unknown extension";
    EXPECT_EQ(ScreenShotDialog::RecentShotDir(), QFileInfo(folder.path()).absoluteFilePath())
        << "no error message: the folder counts as used";

    ScreenShotDialog::Remember(800, 600, true, true, QStringLiteral("/recent"));
    EXPECT_FALSE(ScreenShotDialog::SaveScreenShotNoUI(view, 23171, 23170, folder.filePath("big.png"), true));
    EXPECT_EQ(ScreenShotDialog::RecentShotDir(), QStringLiteral("/recent"));
}

TEST_F(ScreenShotOfTheDrawnView, TheThumbnailIsWrittenOnceUnlessForcedAndEachWriteIsAnUndoStep)
{
    const QString path =
        QDir(QString::fromStdWString(model->getUnverDataFolder())).filePath(QStringLiteral("Thumbnail.png"));
    QFile::remove(path);
    ScreenShotDialog::UpdateProjectThumbnail(view, false);
    const QImage thumbnail(path);
    EXPECT_EQ(thumbnail.size(), QSize(337, 337));
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints[0].text, QStringLiteral("Update thumbnail"));
    EXPECT_EQ(int(doc->checkpoints[0].type), 1);

    ScreenShotDialog::UpdateProjectThumbnail(view, false);
    EXPECT_EQ(doc->checkpoints.size(), 1u) << "an existing thumbnail stays";
    ScreenShotDialog::UpdateProjectThumbnail(view, true);
    EXPECT_EQ(doc->checkpoints.size(), 2u);

    // A thumbnail that cannot be written is no undo step.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    ScreenShotDialog::UpdateProjectThumbnail(view, true);
    EXPECT_EQ(doc->checkpoints.size(), 2u);
}

} // namespace shotdrawn
