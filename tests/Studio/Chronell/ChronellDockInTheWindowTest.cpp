// The storyboard dock in the real main window over the sample model: made on
// its first show, bound to the open model's timeline, its additions saved
// in the model's timeline folder, and let go when the model closes.

#include "../DialogTestSupport.h"
#include "../StudioDocumentFixture.h"

#include <common/LogCapture.h>

#include <common/SampleModelDir.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/Chronell/StoryboardLibrary.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using studiodoctest::MainWindowDocumentFixture;

class ChronellDockInTheWindowTest : public MainWindowDocumentFixture {
protected:
    void openSampleTimeline()
    {
        openSample();
        document = window->ActiveDocumentView()->Document();
        timeline = document->GetTimeline();
        ASSERT_NE(timeline, nullptr);
    }

    // The storyboard dock's content, shown in the window.
    kvon::ChronellWidget* shownDock()
    {
        window->ShowChronellDock(true);
        auto* dockWidget = window->findChild<kvon::StudioDockWidget*>(QStringLiteral("StoryboardDock"));
        EXPECT_NE(dockWidget, nullptr);
        return dockWidget ? qobject_cast<kvon::ChronellWidget*>(dockWidget->widgetInScrollArea()) : nullptr;
    }

    kvon::KvonDocument* document = nullptr;
    kvon::TimelineModelQt* timeline = nullptr;
};

TEST_F(ChronellDockInTheWindowTest, TheDockEditsTheOpenModelsStoryboards)
{
    openSampleTimeline();
    ASSERT_FALSE(HasFatalFailure());

    kvon::ChronellWidget* dock = shownDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->model(), timeline);
    EXPECT_TRUE(timeline->isRenderingActive()) << "the shown dock asks for previews";

    dock->form().tbNewStoryboard->click();
    const kvon::TimelineID board = timeline->getCurrentStoryboardID();
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(dock->currentStoryboardId(), board);

    dock->form().addActions.at(kvon::StoryboardItem::Orbit)->trigger();
    ASSERT_EQ(timeline->getStoryboardById(board)->getItems().size(), 1u);
    // The step saved the storyboard into the model's timeline folder.
    QFile file(QString::fromStdString(timeline->jsonFilesFolder() + "Storyboard_" + board + ".json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"items\""));
    // The storyboard folder is journaled: the step is in the model's history.
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), "Add storyboard item");

    // A closing document lets go of its timeline.
    Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(nullptr);
    EXPECT_EQ(dock->model(), nullptr);
    EXPECT_FALSE(dock->form().tbNewStoryboard->isEnabled());
}

// Storyboard files imported through the dock: a JSON file with two
// storyboards and a legacy file with one make three, the first current, all
// selected, as one undo step; a text file is only logged. A damaged file
// ends the import with its message, and what came before it is a step too.
TEST_F(ChronellDockInTheWindowTest, ImportedStoryboardFilesAreOneStepAndADamagedOneEndsTheImport)
{
    openSampleTimeline();
    ASSERT_FALSE(HasFatalFailure());
    kvon::ChronellWidget* dock = shownDock();
    ASSERT_NE(dock, nullptr);
    const size_t before = timeline->storyboards().size();

    QTemporaryDir files;
    const auto write = [&files](const char* name, const QByteArray& content) {
        QFile file(files.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    const QString json = write("Two.json", R"({"storyboards": [{"id": "a1", "name": "Dawn"}, {"name": "Dusk"}]})");
    const QString legacy = write("Old.xml", "<?xml version='1.0'?><pelmara version='1.1'><storyboard><story name='Main'>"
                                            "<sequence name='Shots' type='0'></sequence></story></storyboard></pelmara>");
    const QString text = write("Notes.txt", "not a storyboard");
    const QString broken = write("Broken.json", "{\"storyboards\": [");
    QStringList answer;
    QString askedFolder;
    kvon::ChronellWidget::SetImportFilesQuestion(
        [&](QWidget*, const QString&, const QString& folder, const QString&) {
            askedFolder = folder;
            return answer;
        });

    // Cancelled: nothing, not even the remembered folder.
    const QString startFolder = kvon::StoryboardLibrary::getUserStoryboardImportExportFolder();
    dock->form().tbImportStoryboard->click();
    EXPECT_EQ(kvon::StoryboardLibrary::getUserStoryboardImportExportFolder(), startFolder);
    EXPECT_EQ(timeline->storyboards().size(), before);

    answer = QStringList{json, text, legacy};
    {
        oriv::test::LogCapture log(kvon::Log::Warning);
        dock->form().tbImportStoryboard->click();
        EXPECT_TRUE(log.contains(L"Unsupported file extension: .txt"));
    }
    ASSERT_EQ(timeline->storyboards().size(), before + 3);
    EXPECT_EQ(timeline->getCurrentStoryboardID(), "a1");
    EXPECT_EQ(timeline->getStoryboardById("a1")->name, "Dawn");
    EXPECT_EQ(dock->library()->selectedStoryboards().size(), 3u);
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), "Import storyboards");
    EXPECT_EQ(QDir(kvon::StoryboardLibrary::getUserStoryboardImportExportFolder()), QDir(files.path()));
    EXPECT_TRUE(QFile::exists(legacy)) << "the legacy file stays";

    // The same JSON file again, then a damaged one: the message ends the
    // import; the two added before it stay and are one step.
    answer = QStringList{json, broken, legacy};
    dialogtest::ModalWatch watch([](QWidget* modal) { modal->close(); });
    dock->form().tbImportStoryboard->click();
    EXPECT_EQ(watch.seen, 1);
    EXPECT_EQ(QDir(askedFolder), QDir(files.path())) << "the next import starts where the last one did";
    EXPECT_EQ(timeline->storyboards().size(), before + 5) << "the legacy file after the damaged one is not read";
    EXPECT_EQ(timeline->getCurrentStoryboardID(), "a1") << "nothing made current";
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), "Import storyboards");
    document->UndoSomething();
    QTRY_COMPARE_WITH_TIMEOUT(timeline->storyboards().size(), before + 3, oriv::test::hangTimeoutMs);
    kvon::ChronellWidget::SetImportFilesQuestion({});
}

} // namespace
