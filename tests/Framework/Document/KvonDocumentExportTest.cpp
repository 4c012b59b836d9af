// Exporting the model: targets that cannot be written are reported to the
// user, and no file that merely looks like an export is left behind.

#include "DocumentTestSupport.h"

#include <Framework/AModelExportConfig.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonPrompt.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "common/LogCapture.h"

#include <memory>
#include <vector>

using namespace doctest;

namespace {

// Closes every message box that opens while it lives and keeps what they said.
class ExportBoxCatcher : public QObject {
public:
    // Polls with a timer because a modal box blocks the code that opened it but still runs an
    // event loop, in which the timer fires. The catcher has to exist before the call that may open
    // a box, or nothing would close it.
    ExportBoxCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Only visible boxes count, so one that was closed but not yet destroyed is not
            // recorded a second time.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    titles << box->windowTitle();
                    texts << box->text();
                    // Ends the box as if Ok had been pressed, after its title and text have been
                    // read. The blocked call then goes on.
                    box->done(QMessageBox::Ok);
                }
        });
        m_timer.start(20);
    }
    // Each closed box adds one entry here and one to the texts, so equal indexes belong to the
    // same box.
    QStringList titles;
    QStringList texts;

private:
    // Declared last and so destroyed first, before the lists that its callback fills.
    QTimer m_timer;
};

} // namespace

class KvonDocumentExportTest : public DocumentTest {};

TEST_F(KvonDocumentExportTest, TargetsThatCannotBeWrittenAreShownToTheUser)
{
    loadedApp();
    TestDocument& d = boundDocument();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString first = out.filePath(QStringLiteral("scene.movra"));
    const QString second = out.filePath(QStringLiteral("scene.fbx"));

    // One target.
    ExportTestConfig config;
    // The map leads from a target path to the IDs of the layers to write there. It is filled by
    // hand here, without SetupModelExport.
    config.m_files[first.toStdWString()] = {1};
    {
        // Each export gets its own catcher in its own scope, so the boxes of the first are not
        // counted with those of the second.
        ExportBoxCatcher boxes;
        d.ExportToFile(&config);
        // An ASSERT, because the lines below read the first element, which an empty list does not
        // have.
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.titles.front(), QStringLiteral("Export Model"));
        EXPECT_TRUE(boxes.texts.front().contains(first));
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("not available")));
        EXPECT_FALSE(QFileInfo::exists(first));
    }

    // Two targets: every one is tried, and both failures are told at once.
    config.m_files[second.toStdWString()] = {1};
    {
        ExportBoxCatcher boxes;
        // The config still holds the first target, so this run has two. It also goes through the
        // other export method, which has to report failures in the same way.
        d.ExportToMovra(&config);
        // One box for two failures: the paths are collected and shown together, not one by one.
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.front().contains(first));
        EXPECT_TRUE(boxes.texts.front().contains(second));
    }
}

TEST_F(KvonDocumentExportTest, ClosedModelRefusesTheExport)
{
    // Never opened, so the call has to return false and put the reason into the error string.
    kvon::api::CoreModel closed;
    std::wstring error;
    EXPECT_FALSE(closed.exportModel(L"/tmp/x.obj", {}, kvon::GeometryBuffer(), nullptr, kvon::Vec3d(0.0, 0.0, 0.0),
                                    true, true, false, &error));
    EXPECT_EQ(error, L"The model is not open.");
}

TEST_F(KvonDocumentExportTest, SetupChoosesTheCoordinateSystemAndTheLayersWithData)
{
    loadedApp();
    TestDocument& d = boundDocument();
    kvon::Database* database = db();
    const std::wstring target = L"/out/scene.obj";

    // A projected user system is used as it is.
    model->setUserCS(kvon::SRSCoordSys::Create(L"EPSG:3857"));
    // The same config goes through all three setups below, which lets the last check show that a
    // repeated target replaces its entry.
    ExportTestConfig config;
    kvon::GeometryBuffer empty;
    // The last argument leaves bridges and tunnels out when it is true.
    ASSERT_TRUE(d.SetupModelExport(&config, QString::fromStdWString(target), empty, true));
    ASSERT_TRUE(config.m_srs);
    EXPECT_EQ(config.m_srs->GetCode(true), L"EPSG:3857");
    // Works out the expected layers independently: a layer belongs to the export if at least one
    // of its classes has a row. The IDs are collected in the order of GetLayers, and the
    // comparison below depends on that order.
    std::vector<int64_t> expected;
    for (const kvon::Layer& layer : kvon::Layer::GetLayers(database)) {
        bool rows = false;
        // Once a row is found, the remaining classes of the layer are no longer queried.
        for (kvon::ClassID cls : layer.getClassIDs())
            rows = rows || !kvon::DatabaseTable(database, cls).queryIsEmpty();
        if (rows)
            expected.push_back(layer.getID());
    }
    // Without this check, a sample with no data would let an empty layer list pass as correct.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(config.m_files[target], expected);

    // A geographic one: the UTM zone of the boundary, or of the model when
    // the boundary is empty (the sample lies in zone 33 north).
    model->setUserCS(kvon::SRSCoordSys::Create(L"LL84"));
    // Longitudes 10.2 to 10.8 lie between 6 and 12 degrees east, which is UTM zone 32. On the
    // northern half that is EPSG 32600 + 32 = 32632, different from the sample's own zone, so the
    // test can tell which of the two was used.
    const kvon::GeometryBuffer boundary(kvon::BBox2d(kvon::Vec2d(10.2, 50.1), kvon::Vec2d(10.8, 50.6)));
    ASSERT_TRUE(d.SetupModelExport(&config, QString::fromStdWString(target), boundary, true));
    EXPECT_EQ(config.m_srs->GetCode(true), L"EPSG:32632");
    ASSERT_TRUE(d.SetupModelExport(&config, QString::fromStdWString(target), empty, true));
    EXPECT_EQ(config.m_srs->GetCode(true), L"EPSG:32633");
    EXPECT_EQ(config.m_files.size(), 1u) << "the same target is prepared again, not added";
}

TEST_F(KvonDocumentExportTest, BridgesAndTunnelsAloneAreDataOnlyWhenNotSkipped)
{
    loadedApp();
    TestDocument& d = boundDocument();
    kvon::Database* database = db();
    // Empties each class first, so that the one bridge added below is the only data in the model.
    for (kvon::ClassID cls : database->GetAllClassIDs())
        ASSERT_TRUE(kvon::DatabaseTable(database, cls).remove(fdo::Expression()));
    const kvon::ClassID bridges = database->AddClass(L"Bridge", kvon::Bridge::ClassTypeNumber, {});
    ASSERT_NE(bridges, -1);
    kvon::DatabaseTable rows(database, bridges);
    ASSERT_GT(rows.insert(), 0);

    ExportTestConfig config;
    // A target prepared earlier, which the refused setup below must not remove.
    config.m_files[L"/out/other.obj"] = {7};
    {
        ExportBoxCatcher boxes;
        // With bridges skipped nothing remains to export, so the setup warns and returns false.
        EXPECT_FALSE(d.SetupModelExport(&config, QStringLiteral("/out/scene.obj"), kvon::GeometryBuffer(), true));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.titles.front(), QStringLiteral("Export Model"));
        EXPECT_EQ(boxes.texts.front(), QStringLiteral("There is no data to export."));
    }
    EXPECT_EQ(config.m_files.size(), 1u) << "the other targets stay";
    // The same model and target are accepted as soon as bridges count as data.
    ASSERT_TRUE(d.SetupModelExport(&config, QStringLiteral("/out/scene.obj"), kvon::GeometryBuffer(), false));
    // The layer of the new class has the class ID plus one as its ID, so class 12 would give layer
    // 13.
    EXPECT_EQ(config.m_files[L"/out/scene.obj"], std::vector<int64_t>{bridges + 1});
}

namespace {

// Keeps what the document asked the user to see.
class ExportRecordingPrompt : public kvon::KvonPrompt {
public:
    struct Shown {
        Icon icon;
        Over over;
        QString title;
        QString text;
        int buttons;
    };
    // Answers Ok at once, so a caller that waits for the user goes straight on. The default button
    // is the one argument that is not recorded.
    Button show(Icon icon, Over over, const QString& title, const QString& text, int buttons, Button) override
    {
        shown.push_back({icon, over, title, text, buttons});
        return Ok;
    }
    // Notifications are dropped, which keeps the list to the boxes that expect an answer.
    void notify(Icon, const QString&, const QString&) override {}
    std::vector<Shown> shown;
};

} // namespace

TEST_F(KvonDocumentExportTest, NoDataWarningReachesTheInstalledPromptElseTheLog)
{
    using kvon::KvonPrompt;
    loadedApp();
    TestDocument& d = boundDocument();
    for (kvon::ClassID cls : db()->GetAllClassIDs())
        ASSERT_TRUE(kvon::DatabaseTable(db(), cls).remove(fdo::Expression()));

    // The test shares ownership, so the recorded boxes can still be read after the application has
    // let go of the prompt.
    auto prompt = std::make_shared<ExportRecordingPrompt>();
    app->SetPrompt(prompt);
    ExportTestConfig config;
    // No box catcher is needed here, because the installed prompt takes the place of the message
    // box.
    EXPECT_FALSE(d.SetupModelExport(&config, QStringLiteral("/out/scene.obj"), kvon::GeometryBuffer(), false));
    ASSERT_EQ(prompt->shown.size(), 1u);
    const ExportRecordingPrompt::Shown& box = prompt->shown.front();
    EXPECT_EQ(box.icon, KvonPrompt::Icon::Warning);
    EXPECT_EQ(box.over, KvonPrompt::Over::ActiveWindow);
    EXPECT_EQ(box.title, QStringLiteral("Export Model"));
    EXPECT_EQ(box.text, QStringLiteral("There is no data to export."));
    EXPECT_EQ(box.buttons, int(KvonPrompt::Ok));

    // Without a prompt the warning is logged at level 4 and nothing waits.
    app->SetPrompt(nullptr);
    // Created after the prompt is removed and before the call, so it hears just the warning of the
    // second attempt.
    oriv::test::LogCapture log(kvon::Log::Debug);
    EXPECT_FALSE(d.SetupModelExport(&config, QStringLiteral("/out/scene.obj"), kvon::GeometryBuffer(), false));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Export Model: There is no data to export."), 1u);
    EXPECT_EQ(prompt->shown.size(), 1u) << "an uninstalled prompt hears nothing";
}

TEST_F(KvonDocumentExportTest, WithoutAPromptEachKindLogsAtItsLevelAndTakesTheDefaultAnswer)
{
    using kvon::KvonPrompt;
    loadedApp();
    app->SetPrompt(nullptr);
    // Each row gives the kind of box, the level it has to be logged at and the answer to return. A
    // question has no level of its own and is logged as a warning. Ok and NoButton are not among
    // the offered Yes and No, yet they have to come back unchanged.
    const struct {
        KvonPrompt::Icon icon;
        kvon::Log::Level level;
        KvonPrompt::Button defaultButton;
    } cases[] = {
        {KvonPrompt::Icon::Information, kvon::Log::Info, KvonPrompt::NoButton},
        {KvonPrompt::Icon::Warning, kvon::Log::Warning, KvonPrompt::Ok},
        {KvonPrompt::Icon::Critical, kvon::Log::Error, KvonPrompt::NoButton},
        {KvonPrompt::Icon::Question, kvon::Log::Warning, KvonPrompt::No},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so the count of one refers to this row alone.
        oriv::test::LogCapture log(kvon::Log::Debug);
        EXPECT_EQ(KvonPrompt::ask(c.icon, KvonPrompt::Over::MainWindow, QStringLiteral("Title"),
                                  QStringLiteral("Text"), KvonPrompt::Yes | KvonPrompt::No, c.defaultButton),
                  c.defaultButton);
        EXPECT_EQ(log.count(c.level, L"Title: Text"), 1u) << "level " << c.level;
    }
}

// The file is written by a watched task on the pool while the main thread
// goes on with its events; meanwhile the model is held open and a second
// export is refused with a word to the user (here, without a prompt, the log).
TEST_F(KvonDocumentExportTest, FilesAreWrittenByAWatchedTaskWhileTheModelIsHeldOpen)
{
    loadedApp();
    TestDocument& d = boundDocument();
    app->SetPrompt(nullptr);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString target = out.filePath(QStringLiteral("scene.obj"));
    const QString second = out.filePath(QStringLiteral("again.obj"));
    ExportTestConfig config;
    ASSERT_TRUE(d.SetupModelExport(&config, target, kvon::GeometryBuffer(), false));
    ExportTestConfig again;
    // Takes over the layers found for the first target, so only the path differs and the layers
    // give no reason to refuse it.
    again.m_files[second.toStdWString()] = config.m_files.begin()->second;

    // The two export methods give their task different names. Both write to the same target.
    const struct {
        bool movra;
        const wchar_t* task;
    } cases[] = {{false, L"task 'Exporting scene.,..' started"}, {true, L"task 'Exporting scene...' started"}};
    for (const auto& c : cases) {
        // Removes the file of the previous round, or the size check at the end could pass on an
        // old result. In the first round there is nothing to remove, which does no harm.
        QFile::remove(target);
        oriv::test::LogCapture log(kvon::Log::Debug);
        int ticks = 0;
        bool pendingSeen = false;
        QTimer tick;
        // Runs only while the export lets events through. The callback refers to the local
        // variables above, which is why the timer is declared after them and destroyed before
        // them.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            pendingSeen = pendingSeen || app->isDocumentPending();
            // The second export is tried on the first tick only, so its refusal is logged exactly
            // once however many ticks follow.
            if (ticks == 1)
                c.movra ? d.ExportToMovra(&again) : d.ExportToFile(&again);
        });
        // An interval of 0 fires whenever the event loop has nothing else to do. The timer has to
        // run before the export starts, because that call does not return until the export is
        // over.
        tick.start(0);
        c.movra ? d.ExportToMovra(&config) : d.ExportToFile(&config);
        tick.stop();

        EXPECT_TRUE(log.contains(c.task)) << "movra " << c.movra;
        EXPECT_GT(ticks, 0) << "no event was handled while the file was written";
        EXPECT_TRUE(pendingSeen) << "the model was not held open during the export";
        // The hold on the model has to be released by the time the export returns.
        EXPECT_FALSE(app->isDocumentPending());
        EXPECT_EQ(log.count(kvon::Log::Warning, L"Export Model: An export of this model is still running."), 1u);
        EXPECT_FALSE(QFileInfo::exists(second)) << "the second export ran inside the first";
        EXPECT_TRUE(QFileInfo(target).size() > 0) << "movra " << c.movra;
    }
}
