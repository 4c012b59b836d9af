// The proximity tooltips the user sees over the view go into the recorded
// frames, in the box beside their point: a view on the sample model with
// road annotations, recorded uncompressed with the tooltips' proximity on
// and off, and the two first frames held against each other.

#include "Framework/Balloons/BalloonTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <common/SampleModelDir.h>

#include <Framework/TooltipManager.h>
#include <Framework/Widgets/Video/VideoExportController.h>
#include <Framework/Widgets/Video/VideoExporter.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using balloontest::TestToolTip;
using kvon::ClassFeatureID;
using kvon::ToolTipUI;

class TooltipVideoApp : public oriv::test::MainWindowTestApp {
public:
    kvon::ToolTipUI* CreateJsToolTip(const QString&, int controlBar, QWidget* parent) override
    {
        kvon::KvonView* view = ActiveDocumentView();
        return view ? new TestToolTip(view, controlBar, parent) : nullptr;
    }
};

// Plays nothing: the frames show the view as it stands.
class StillAdapter : public kvon::VideoExportController::PlaybackAdapter {
public:
    bool isValid() override { return true; }
    bool hasDuration() override { return true; }
    double getDuration() override { return 0.2; }
    void start(double) override {}
    void stop() override {}
    QString getTitle() override { return QStringLiteral("Still"); }
};

// The bytes of the file's first video frame; empty when it has none.
QByteArray firstFrame(const QString& path)
{
    QByteArray out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return out;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* packet = av_packet_alloc();
    while (index >= 0 && out.isEmpty() && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index)
            out = QByteArray(reinterpret_cast<const char*>(packet->data), packet->size);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return out;
}

class VideoTooltipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::destroyApp();
        app = std::make_unique<TooltipVideoApp>();
        app->postInitialize();
        window = static_cast<oriv::test::MainWindowTestWindow*>(app->CreateMainWindow());
        ASSERT_TRUE(window);
        ASSERT_TRUE(modelDir.created) << modelDir.error.toStdString();
        model = std::make_shared<kvon::KvonModel>();
        ASSERT_TRUE(model->open(modelDir.dbPath, L"", L"", journal, L""));
        doc = new viewtest::TestDoc;
        ASSERT_TRUE(doc->SetModel(model, false, journal));
        view = new viewtest::TestView;
        view->winId();
        ASSERT_TRUE(view->Initialize(L"/resources/", true, true));
        view->activateDefaultTool();
        view->SetDocument(doc);
        ASSERT_TRUE(window->AddDocumentView(view));
        window->SetActiveView(view);
        window->resize(800, 600);
        window->show();

        kvon::DatabaseTable roads(model->Db(), L"Road");
        ASSERT_TRUE(roads.querySequential());
        ASSERT_TRUE(roads.readNext());
        road = roads.getClassFeatureID();
        roads.endQuery();
        ASSERT_TRUE(model->getToolTipProcessor()->setClassToolTip(road.classID, L"<b>{Name}</b>"));
        gc = view->GetGC();
        ASSERT_TRUE(gc);
        gc->setSize(320, 240);
        gc->setViewPoint(kvon::ViewPoint(kvon::Vec3d(0, 0, 300), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 1, 0)));
        kvon::Annotation annotation;
        annotation.feature = road;
        annotation.position = {{0.0f, 0.0f, 10.0f}};
        annotation.proximityRadius = 500.0f;
        gc->setAnnotations(7, {annotation});
    }

    void TearDown() override
    {
        if (window)
            window->SetActiveView(nullptr);
        delete view.data();
        if (doc)
            doc->DeleteSelf();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete doc.data();
        model.reset();
        delete window.data();
        app.reset();
    }

    // The first frame of a short uncompressed recording of the view.
    QByteArray record(const QString& name)
    {
        StillAdapter adapter;
        if (!kvon::VideoExportController::PrepareExport(view, adapter))
            return {};
        const auto& encoders = kvon::VideoExportController::s_videoExporter->getAvailableEncoders();
        const QString file = folder.filePath(name);
        if (!kvon::VideoExportController::ExportVideoImpl(encoders.front(), adapter, gc, view, 320, 240, 10.0,
                                                          file.toStdWString(), 0.0, 0.2, false))
            return {};
        return firstFrame(file);
    }

    oriv::test::SampleModelDir modelDir;
    std::unique_ptr<TooltipVideoApp> app;
    QPointer<oriv::test::MainWindowTestWindow> window;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::KvonModel> model;
    QPointer<viewtest::TestDoc> doc;
    QPointer<viewtest::TestView> view;
    kvon::BrivoGraphicsContext* gc = nullptr;
    ClassFeatureID road;
    QTemporaryDir folder;
};

TEST_F(VideoTooltipsTest, TheProximityTooltipIsPaintedIntoTheFramesOnlyWhileProximityIsOn)
{
    kvon::TooltipManager* tooltips = view->getTooltipManager();
    ASSERT_TRUE(tooltips);
    view->setProximityEnabled(true);
    tooltips->updatePOIs(320, 240);
    QPointer<ToolTipUI> tip = tooltips->showTooltip(road, window, ToolTipUI::AppearanceHover);
    ASSERT_TRUE(tip);
    const int boxPixels = std::min(tip->width(), 320) * std::min(tip->height(), 240);
    ASSERT_GT(boxPixels, 0);

    const QByteArray with = record(QStringLiteral("with.avi"));
    ASSERT_FALSE(with.isEmpty()) << "no frame recorded with the tooltip";
    EXPECT_TRUE(tip) << "the window outlives the recording";
    view->setProximityEnabled(false);
    const QByteArray without = record(QStringLiteral("without.avi"));
    ASSERT_EQ(with.size(), without.size());

    // Three bytes a pixel (or four): count the pixels that differ.
    const int bytesPerPixel = with.size() / (320 * 240);
    ASSERT_GE(bytesPerPixel, 3);
    int differing = 0;
    for (int pixel = 0; pixel < 320 * 240; ++pixel)
        for (int b = 0; b < 3; ++b)
            if (with[pixel * bytesPerPixel + b] != without[pixel * bytesPerPixel + b]) {
                ++differing;
                break;
            }
    EXPECT_GT(differing, boxPixels / 4) << "the tooltip's box is in the frame (" << boxPixels << " pixels)";
    EXPECT_LT(differing, boxPixels + boxPixels / 4) << "only the box differs, not the scene";
}

} // namespace
