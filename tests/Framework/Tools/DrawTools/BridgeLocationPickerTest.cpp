// Picking a virtual bridge's two locations in a real document view over the
// sample model: the file the second click writes, Escape, and a file that
// cannot be written.

#include "Framework/Views/SceneCanvasView.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Tools/DrawTools/BridgeLocationPicker.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/KvonPrompt.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Json/Dom.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using kvon::BridgeLocationPicker;
using kvon::Vec3d;

namespace {

// Keeps what the user would have been told, without a box to wait on.
class BridgeRecordingPrompt : public kvon::KvonPrompt {
public:
    // Returns the default button at once, so no test waits on a box. Title and text are joined
    // with ": " so that one comparison covers both.
    Button show(Icon, Over, const QString& title, const QString& text, int, Button defaultButton) override
    {
        shown.push_back(title + ": " + text);
        return defaultButton;
    }
    void notify(Icon, const QString&, const QString&) override {}
    std::vector<QString> shown;
};

using BridgePickingView = viewtest::SceneCanvasView<kvon::EditTool>;

// The picker is built on a pointer to the view's tool, so the view has to be open before the
// picker is made.
class BridgeLocationPicking : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new BridgePickingView; });
        picker = std::make_unique<BridgeLocationPicker>(&view->tool);
        ASSERT_TRUE(picker->initializeGizmo());
        picker->onGizmoUpdate(0, 0, 0);
    }
    void TearDown() override
    {
        // Goes before the base class takes the document view down, because the picker was given a
        // pointer to that view's tool.
        picker.reset();
        viewtest::DocumentViewBase::TearDown();
    }

    // The pixel is the same for each click; what differs is the scene's hit point, with an empty
    // hit object. The location picked therefore comes from `at`, not from the mouse position.
    void click(const Vec3d& at)
    {
        view->scene().hitObject(kvon::ObjectInfo());
        view->scene().hitPoint = at;
        kvon::MouseEvent event;
        event.x = 120;
        event.y = 80;
        event.button = Qt::LeftButton;
        EXPECT_FALSE(picker->OnMouseButtonDown(event)) << "the host sees the click too";
    }
    QString filePath() const
    {
        return QString::fromStdWString(view->Db()->FilesPath()) + BridgeLocationPicker::FileName();
    }
    // Formats through the same JSON writer the expected file text is compared in, so the test does
    // not depend on a second way of printing doubles.
    static std::string number(double value) { return kvon::Dom(value).ToJson(); }

    QPointer<BridgePickingView> view;
    std::unique_ptr<BridgeLocationPicker> picker;
};

TEST_F(BridgeLocationPicking, TwoClicksWriteBothLocationsWithoutAFinalLineEnd)
{
    {
        // The old content is longer than the new text, so a writer that did not truncate would
        // leave a tail behind. The inner scope closes the file before the picker opens it.
        QFile old(filePath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier pick that was much longer than this one\r\n1,2,3\r\n");
    }
    ASSERT_TRUE(picker->label());
    EXPECT_TRUE(picker->labelShown());
    EXPECT_EQ(picker->label()->Text(), "Select a starting location");
    {
        // The prompt is drawn at 14.5 points, larger than a plain 12-pixel line.
        EXPECT_DOUBLE_EQ(picker->label()->PointSize(), 14.5);
        // Same text and same display scale as the picker's label, so a difference in height can
        // only come from the letter size.
        kvon::TextGizmo plain(nullptr, picker->label()->Text(), 2, kvon::TextGizmo::HLeft, kvon::TextGizmo::VTop, true);
        plain.SetDisplayScale(picker->label()->DisplayScale());
        EXPECT_GT(picker->label()->bounds(800, 600).height(), plain.bounds(800, 600).height());
    }

    const Vec3d start(500010.25, 5500020.5, 301.125), end(500090.75, 5500040, 298);
    click(start);
    EXPECT_EQ(picker->label()->Text(), "Select an ending location");
    EXPECT_FALSE(picker->IsDone());
    click(end);
    EXPECT_TRUE(picker->IsDone());
    EXPECT_TRUE(picker->readyToDelete());

    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Three comma-separated numbers for each location, a CR LF between the two lines and nothing
    // after the last number.
    const std::string want = number(start.x) + "," + number(start.y) + "," + number(start.z) + "\r\n" +
                             number(end.x) + "," + number(end.y) + "," + number(end.z);
    EXPECT_EQ(file.readAll().toStdString(), want);
    // Ties number() to a literal, since the comparison above uses it to build the expected text.
    EXPECT_EQ(number(301.125), "301.125");
}

TEST_F(BridgeLocationPicking, EscapeAfterOneClickWritesNothing)
{
    click(Vec3d(1, 2, 3));
    // Return is not taken by the picker and leaves the pick running; Escape is taken and ends it.
    EXPECT_FALSE(picker->KeyTest(Qt::Key_Return));
    EXPECT_TRUE(picker->KeyTest(Qt::Key_Escape));
    EXPECT_TRUE(picker->IsDone());
    EXPECT_FALSE(picker->label());
    EXPECT_FALSE(QFile::exists(filePath()));
}

TEST_F(BridgeLocationPicking, AFileThatCannotBeWrittenIsReportedAndThePickStays)
{
    // A folder where the file would go: it cannot be opened for writing.
    ASSERT_TRUE(QDir().mkpath(filePath()));
    auto prompt = std::make_shared<BridgeRecordingPrompt>();
    app->SetPrompt(prompt);
    oriv::test::LogCapture errors(kvon::Log::Error);
    click(Vec3d(1, 2, 3));
    // The first click only stores the start. The second one tries to write, so exactly one error
    // and one prompt are expected.
    click(Vec3d(4, 5, 6));
    EXPECT_EQ(errors.count(kvon::Log::Error, L"Cannot write the bridge locations to"), 1u);
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_TRUE(prompt->shown.front().startsWith("Bridge Location: The bridge locations could not be written to "));
    EXPECT_FALSE(picker->IsDone()) << "a failure is not reported as done";
    EXPECT_TRUE(QFileInfo(filePath()).isDir());
}

} // namespace
