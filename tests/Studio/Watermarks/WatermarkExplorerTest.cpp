// The watermark panel over the sample model's view: its list and property
// widgets follow the view's watermarks, and each edit is a watermark
// operation that writes the model's watermark files and one undo step.

#include "../DialogTestSupport.h"
#include "../StudioDocumentFixture.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Model/WatermarkUi.h>
#include <Framework/Model/WatermarksUi.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/WatermarkExplorer.h>

#include <common/FileDialogAnswer.h>


#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QValidator>

#include <memory>

namespace {

using kvon::Vec2f;
using kvon::WatermarkExplorer;
using kvon::WatermarksUi;
using kvon::WatermarkUi;

// Opens the sample document and keeps its view and the view's watermarks for the test. A test
// works on a panel from makePanel() or on the one in the dock, operates the widgets by object
// name, and then checks the watermark, the panel, the undo message and, where it matters, the
// stored file.
class WatermarkExplorerTest : public studiodoctest::MainWindowDocumentFixture {
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        // A failed ASSERT in a called function leaves only that function. Without this check SetUp
        // would go on with a half-built fixture.
        ASSERT_FALSE(HasFatalFailure());
        openSample();
        ASSERT_FALSE(HasFatalFailure());
        view = window->ActiveDocumentView();
        ASSERT_NE(view, nullptr);
        watermarks = view->GetWatermarks();
        ASSERT_NE(watermarks, nullptr);
    }

    // Saves a plain blue picture in the temporary folder and returns its path. The base name
    // matters, because the watermark takes its name from it: "logo.png" is listed as "logo".
    QString picture(const QString& name, int width = 40, int height = 20)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        const QString path = pictures.path() + "/" + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The caller owns the panel. Held in a local variable, it is gone before the fixture, and with
    // it the document, is torn down.
    std::unique_ptr<WatermarkExplorer> makePanel()
    {
        auto panel = std::make_unique<WatermarkExplorer>(watermarks);
        panel->show();
        return panel;
    }

    // Finds a widget by both type and object name. If there is none, the failure is recorded with
    // the name and null is returned.
    template <typename T>
    static T* child(const QWidget& panel, const char* name)
    {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Texts in row order, so a comparison with an expected list checks the sorting as well as the
    // names.
    static QStringList listed(const QWidget& panel)
    {
        QStringList names;
        const auto* list = child<QListWidget>(panel, "lwWatermarks");
        for (int r = 0; r < list->count(); ++r)
            names << list->item(r)->text();
        return names;
    }

    // setValue() does not emit editingFinished, so the signal is sent by hand, as if the user had
    // pressed Enter or left the box.
    static void finish(QSpinBox* box, int value)
    {
        box->setValue(value);
        Q_EMIT box->editingFinished();
    }

    // Answers the next file dialog with `path` (empty: cancel) and message
    // boxes with OK, keeping their texts.
    std::unique_ptr<dialogtest::ModalWatch> answerDialogs(const QString& path)
    {
        // A modal dialog blocks the click that opened it until it is answered. The watch must
        // therefore exist before the click and stay alive until the click returns. The path is
        // captured by value, so the argument may be a temporary.
        return std::make_unique<dialogtest::ModalWatch>([this, path](QWidget* modal) {
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                // The caption is kept for both answers, so a test can tell that the dialog came up
                // even when it was cancelled.
                captions << files->windowTitle();
                if (path.isEmpty()) {
                    files->reject();
                } else {
                    oriv::test::chooseFile(files, path);
                }
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->windowTitle() + ": " + box->text();
                box->accept();
            }
        });
    }

    // Reads the opacity straight from the JSON file, past the objects in memory. A file that can't
    // be opened, broken JSON and an absent key all give -1, which no real opacity between 0 and 1
    // can match.
    static double storedOpacity(const QString& file)
    {
        QFile json(file);
        if (!json.open(QIODevice::ReadOnly))
            return -1.0;
        return QJsonDocument::fromJson(json.readAll()).object().value("Opacity").toDouble(-1.0);
    }

    // The message of the undo step on top. An unchanged message after an edit is how the tests see
    // that no step was added.
    std::string undoMessage() const { return view->Document()->Model()->Db()->UndoMessage(); }

    // Both pointers are borrowed from the open document and set again by SetUp for each test.
    kvon::KvonView* view = nullptr;
    WatermarksUi* watermarks = nullptr;
    // Holds the pictures for one test; the folder is deleted together with the fixture.
    QTemporaryDir pictures;
    // Captions and box texts pile up over all the watches of one test, so an expected list covers
    // everything shown so far.
    QStringList captions;
    QStringList boxes;
};

TEST_F(WatermarkExplorerTest, TheDockAddsAWatermarkEditsItAndUndoRestoresTheModelFile)
{
    window->ShowWatermarksDock(true);
    auto* dock = window->findChild<kvon::StudioDockWidget*>(QStringLiteral("WatermarksDock"));
    ASSERT_NE(dock, nullptr);
    auto* panel = qobject_cast<WatermarkExplorer*>(dock->widgetInScrollArea());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->watermarks(), watermarks);
    EXPECT_TRUE(panel->isEnabled());
    // The panel as a whole is on, but with nothing selected there is nothing to edit or delete.
    EXPECT_FALSE(child<QGroupBox>(*panel, "gbProperties")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(*panel, "bttDelete")->isEnabled());

    // Cancelling the file dialog adds nothing.
    {
        // The inner block ends this watch before the next one begins, so that only one answer is
        // in force at a time.
        const auto watch = answerDialogs(QString());
        QTest::mouseClick(child<QToolButton>(*panel, "bttNew"), Qt::LeftButton);
    }
    EXPECT_EQ(watermarks->count(), 0);
    EXPECT_EQ(captions, QStringList{"Choose Watermark Image to Import"});

    const QString logo = picture("logo.png");
    {
        const auto watch = answerDialogs(logo);
        QTest::mouseClick(child<QToolButton>(*panel, "bttNew"), Qt::LeftButton);
    }
    ASSERT_EQ(watermarks->count(), 1);
    EXPECT_EQ(listed(*panel), QStringList{"logo"});
    // The added watermark becomes the current one without a click in the list, which is what turns
    // the property group on.
    ASSERT_EQ(panel->currentWatermark(), (*watermarks)["logo"]);
    EXPECT_TRUE(child<QGroupBox>(*panel, "gbProperties")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*panel, "leName")->text(), "logo");
    EXPECT_EQ(undoMessage(), "Add watermark");
    // The folder and the file name are joined without a slash, so getWatermarksFolder() has to end
    // with one.
    const QString file = watermarks->getWatermarksFolder() + "logo.json";
    ASSERT_TRUE(QFileInfo::exists(file));
    // Kept as a number and not through the watermark's pointer, because after the undo the entry
    // is looked up again by name.
    const float opacityBefore = panel->currentWatermark()->opacity();

    // Transparency 30 is opacity 0.7, written into the model's file.
    finish(child<QSpinBox>(*panel, "sbTransparency"), 30);
    EXPECT_FLOAT_EQ(panel->currentWatermark()->opacity(), 0.7f);
    EXPECT_EQ(undoMessage(), "Edit watermark transparency");
    // The file's value is read as a double while the watermark holds a float. 0.7f differs from
    // 0.7 by about 1e-8, well within the tolerance.
    EXPECT_NEAR(storedOpacity(file), 0.7, 1e-6) << "the model's file holds the new opacity";

    // Undo brings the file back; the panel shows the watermark as it was.
    view->Document()->UndoSomething();
    ASSERT_NE((*watermarks)["logo"], nullptr);
    EXPECT_FLOAT_EQ((*watermarks)["logo"]->opacity(), opacityBefore);
    EXPECT_EQ(listed(*panel), QStringList{"logo"});
    // The reverse of the edit above: the box shows 100 minus the rounded percentage, so an opacity
    // of 0.25 would read 75.
    EXPECT_EQ(child<QSpinBox>(*panel, "sbTransparency")->value(), 100 - qRound(opacityBefore * 100));

    EXPECT_NEAR(storedOpacity(file), opacityBefore, 1e-6);

    // A closing document leaves the panel unbound and off.
    child<QListWidget>(*panel, "lwWatermarks")->setCurrentRow(0);
    // The signal is emitted by hand with no view, which is what the panel sees when a document
    // closes. The view and its watermarks live on, so the panel can be bound to them again below.
    Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(nullptr);
    EXPECT_EQ(panel->watermarks(), nullptr);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(listed(*panel).isEmpty());
    // The view's selection survives: binding again selects the entry.
    Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(view);
    EXPECT_EQ(listed(*panel), QStringList{"logo"});
    EXPECT_EQ(panel->currentWatermark(), (*watermarks)["logo"]);
}

TEST_F(WatermarkExplorerTest, ThePropertyWidgetsShowPercentsAndSendWholeValues)
{
    // "b" is created before "a", so that the list order checked below can only come from sorting
    // by name.
    WatermarkUi* b = watermarks->createAndAddWatermark(picture("b.png"), false);
    WatermarkUi* a = watermarks->createAndAddWatermark(picture("a.png"), false);
    ASSERT_TRUE(a && b);
    // The values all differ, so a widget wired to the wrong property would show it: transparency
    // 75, scale 50, offsets 10 and 30, anchor 5. The scale box takes the width, 0.5, and not the
    // height, 0.2.
    a->setOpacity(0.25f, false);
    a->setSize(Vec2f(0.5f, 0.2f), false);
    a->setPosition(Vec2f(0.1f, 0.3f), false);
    a->setImageAnchor(5, false);
    // Selected before any panel exists; the panel has to pick the selection up from the view's
    // watermarks.
    a->setSelected(true);

    const auto panel = makePanel();
    // A reset lists by name and selects what the view remembered.
    EXPECT_EQ(listed(*panel), (QStringList{"a", "b"}));
    ASSERT_EQ(panel->currentWatermark(), (*watermarks)["a"]);
    // From here on the test reads the very object the panel edits.
    a = panel->currentWatermark();
    EXPECT_EQ(child<QSpinBox>(*panel, "sbTransparency")->value(), 75);
    EXPECT_EQ(child<QSlider>(*panel, "slTransparency")->value(), 75);
    EXPECT_EQ(child<QSpinBox>(*panel, "sbScale")->value(), 50);
    EXPECT_EQ(child<QSpinBox>(*panel, "sbOffsetX")->value(), 10);
    EXPECT_EQ(child<QSpinBox>(*panel, "sbOffsetY")->value(), 30);
    // The anchor is read from the entry's data, not from its position in the box.
    EXPECT_EQ(child<QComboBox>(*panel, "cbAnchor")->currentData().toInt(), 5);
    EXPECT_EQ(child<QComboBox>(*panel, "cbAnchor")->count(), 9);

    // The slider moves the spin box but applies only when released.
    child<QSlider>(*panel, "slTransparency")->setValue(40);
    EXPECT_EQ(child<QSpinBox>(*panel, "sbTransparency")->value(), 40);
    // Still the old value while the slider is being dragged; otherwise every step of a drag would
    // become an edit of its own.
    EXPECT_FLOAT_EQ(a->opacity(), 0.25f);
    Q_EMIT child<QSlider>(*panel, "slTransparency")->sliderReleased();
    // On release the 40 percent transparency becomes an opacity of 1 - 0.4 = 0.6.
    EXPECT_FLOAT_EQ(a->opacity(), 0.6f);

    // One scale for both sides; either offset box sends both offsets.
    finish(child<QSpinBox>(*panel, "sbScale"), 40);
    EXPECT_FLOAT_EQ(a->size().x, 0.4f);
    // The height was 0.2 before. Setting the scale to 40 overwrites it, so the former ratio of the
    // two sides is not kept.
    EXPECT_FLOAT_EQ(a->size().y, 0.4f);
    const std::string before = undoMessage();
    // The box already shows 30, yet editingFinished still fires, as it does when a user merely
    // tabs through. The panel has to notice that nothing changed.
    finish(child<QSpinBox>(*panel, "sbOffsetY"), 30);
    EXPECT_EQ(undoMessage(), before) << "unchanged offsets add no step";
    finish(child<QSpinBox>(*panel, "sbOffsetY"), 45);
    // Only the Y box was edited. X is sent along from its own box and must come back as the 0.1 it
    // was.
    EXPECT_FLOAT_EQ(a->position().x, 0.1f);
    EXPECT_FLOAT_EQ(a->position().y, 0.45f);
    EXPECT_EQ(undoMessage(), "Edit watermark position");
    child<QComboBox>(*panel, "cbAnchor")->setCurrentIndex(8);
    EXPECT_EQ(a->imageAnchor(), 8);

    // The list's check box is the watermark's visibility.
    auto* list = child<QListWidget>(*panel, "lwWatermarks");
    // Row 1 is "b" while "a" is selected: the check box acts on its own row, not on the current
    // watermark.
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE((*watermarks)["b"]->visible());
    EXPECT_EQ(undoMessage(), "Toggle watermark visibility");

    // A change made elsewhere shows in the panel.
    a->setOpacity(0.9f, false);
    // The opacity was set on the watermark itself, past the panel, which still has to refresh: 0.9
    // reads as 10 percent transparency.
    EXPECT_EQ(child<QSpinBox>(*panel, "sbTransparency")->value(), 10);
}

TEST_F(WatermarkExplorerTest, NamesMustBeNonEmptyAndAreMadeUniqueByTheWatermarks)
{
    ASSERT_TRUE(watermarks->createAndAddWatermark(picture("a.png"), false));
    ASSERT_TRUE(watermarks->createAndAddWatermark(picture("b.png"), false));
    const auto panel = makePanel();
    auto* list = child<QListWidget>(*panel, "lwWatermarks");
    // Rows are sorted by name, so row 1 is "b".
    list->setCurrentRow(1);
    ASSERT_EQ(panel->currentWatermark(), (*watermarks)["b"]);
    auto* name = child<QLineEdit>(*panel, "leName");

    // The validator refuses characters that cannot stand in a file name.
    QString typed = QStringLiteral("x/y");
    // validate() takes the text and the position by reference, so both have to be variables.
    int pos = 0;
    EXPECT_EQ(name->validator()->validate(typed, pos), QValidator::Invalid);
    typed = QStringLiteral("Logo 2");
    EXPECT_EQ(name->validator()->validate(typed, pos), QValidator::Acceptable);

    {
        // No file dialog opens here; the watch is needed to accept the warning box, which would
        // otherwise block the test.
        const auto watch = answerDialogs(QString());
        // Blanks alone count as an empty name.
        name->setText(QStringLiteral("   "));
        Q_EMIT name->editingFinished();
    }
    EXPECT_EQ(boxes, QStringList{"Edit Watermark: The name must not be empty."});
    // After the warning the field returns to the watermark's name, and the watermark itself was
    // never changed.
    EXPECT_EQ(name->text(), "b");
    EXPECT_EQ(panel->currentWatermark()->name(), "b");

    // Renamed onto "a": the watermarks choose the name, the panel shows it.
    name->setText(QStringLiteral("a"));
    Q_EMIT name->editingFinished();
    // How the name is made unique is left to the watermarks. The test only requires that it
    // differs from "a" and appears the same in the field and the list.
    const QString unique = panel->currentWatermark()->name();
    EXPECT_NE(unique, "a");
    EXPECT_EQ(name->text(), unique);
    EXPECT_EQ(listed(*panel), (QStringList{"a", unique}));
    EXPECT_EQ(undoMessage(), "Edit watermark name");
}

TEST_F(WatermarkExplorerTest, AddingANonPictureWarnsAndDeletingMovesTheSelection)
{
    const auto panel = makePanel();
    // The suffix says picture and the content does not, so only a look at the content can turn the
    // file down.
    QFile text(pictures.path() + "/notes.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closed before the click, so the text is on disk when the panel reads the file.
    text.close();
    {
        const auto watch = answerDialogs(text.fileName());
        QTest::mouseClick(child<QToolButton>(*panel, "bttNew"), Qt::LeftButton);
    }
    EXPECT_EQ(watermarks->count(), 0);
    ASSERT_EQ(boxes.size(), 1);
    // The path in the middle of the message depends on the temporary folder, so only the text
    // before and after it is compared.
    EXPECT_TRUE(boxes[0].startsWith("Add New Watermark: The chosen file<br>'")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("'<br>is not a valid image.<br>Please select a new one."));
    EXPECT_FALSE(child<QGroupBox>(*panel, "gbProperties")->isEnabled());

    // These are added directly to the watermarks, not through the panel, and the list has to
    // follow.
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(watermarks->createAndAddWatermark(picture(name), false));
    ASSERT_EQ(listed(*panel), (QStringList{"a", "b", "c"}));
    auto* list = child<QListWidget>(*panel, "lwWatermarks");
    auto* remove = child<QToolButton>(*panel, "bttDelete");

    // Middle: the next one; last: the new last; only: nothing.
    const struct {
        // Starting from a, b, c: deleting row 1 removes "b" and "c" moves up into its place;
        // deleting row 1 again removes "c" and leaves "a" as the last; deleting row 0 empties the
        // list.
        int select;
        QStringList left;
        QString current;
    } steps[] = {{1, {"a", "c"}, "c"}, {1, {"a"}, "a"}, {0, {}, QString()}};
    for (const auto& step : steps) {
        list->setCurrentRow(step.select);
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(listed(*panel), step.left);
        EXPECT_EQ(undoMessage(), "Delete watermark");
        // With no current watermark this yields an empty string, which is what the last step
        // expects.
        EXPECT_EQ(panel->currentWatermark() ? panel->currentWatermark()->name() : QString(), step.current);
        // The list must highlight exactly the current entry, or nothing at all once it is empty.
        EXPECT_EQ(list->selectedItems().size(), step.current.isEmpty() ? 0 : 1);
    }
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(watermarks->count(), 0);
}

TEST_F(WatermarkExplorerTest, ThePreviewFitsWidePicturesByWidthAndOthersByHeight)
{
    // The preview is bounded by 250 by 120. 1000x400 fills the width and becomes 250x100; 400x400
    // fills the height and becomes 120x120. 500x250 is the close case: at full width it would be
    // 125 high, so the height decides and gives 240x120.
    const struct {
        int width, height;
        QSize shown;
    } cases[] = {{1000, 400, {250, 100}}, {400, 400, {120, 120}}, {500, 250, {240, 120}}};
    const auto panel = makePanel();
    auto* label = child<QLabel>(*panel, "lbPreviewImage");
    for (const auto& c : cases) {
        const QString file = QStringLiteral("p%1x%2.png").arg(c.width).arg(c.height);
        ASSERT_TRUE(watermarks->createAndAddWatermark(picture(file, c.width, c.height), false));
        // No row is clicked here: the preview switches to each watermark as it is added.
        EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), c.shown) << file.toStdString();
        EXPECT_TRUE(label->isEnabled());
    }
    // Without a selection the label is turned off and loses its picture, so the last preview does
    // not linger.
    child<QListWidget>(*panel, "lwWatermarks")->clearSelection();
    EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(label->pixmap(Qt::ReturnByValue).isNull());
}

} // namespace
