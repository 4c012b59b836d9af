// The storyboard dock in the real main window over the sample model: made on
// its first show, bound to the open model's timeline, its additions saved
// in the model's timeline folder, and let go when the model closes.

#include "../StudioDocumentFixture.h"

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
#include <QFile>
#include <QToolButton>

#include <memory>

namespace {

using studiodoctest::MainWindowDocumentFixture;

class ChronellDockInTheWindowTest : public MainWindowDocumentFixture {};

TEST_F(ChronellDockInTheWindowTest, TheDockEditsTheOpenModelsStoryboards)
{
    openSample();
    kvon::KvonDocument* document = window->ActiveDocumentView()->Document();
    kvon::TimelineModelQt* timeline = document->GetTimeline();
    ASSERT_NE(timeline, nullptr);

    window->ShowChronellDock(true);
    auto* dockWidget = window->findChild<kvon::StudioDockWidget*>(QStringLiteral("StoryboardDock"));
    ASSERT_NE(dockWidget, nullptr);
    auto* dock = qobject_cast<kvon::ChronellWidget*>(dockWidget->widgetInScrollArea());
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

} // namespace
