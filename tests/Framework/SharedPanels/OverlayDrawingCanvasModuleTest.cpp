// The overlay drawing canvas module in model sessions over a real view of a
// sample model: each load puts one canvas over the view playing the callout
// movie, which draws a text box with a leader line; the feature is
// registered once and reused; unload takes the canvas away, and an unload
// that followed no load takes nothing.

#include "Framework/Views/ViewTestSupport.h"
#include "common/TestSupport.h"

#include <Framework/KvonModelSession.h>
#include <Framework/SharedPanels/OverlayDrawingCanvasModule.h>

#include <Oriv_Flarex/CalloutsMovie.h>
#include <Oriv_Json/Dom.h>
#include <UIPlatform/API/overlay/Canvas2D.h>
#include <UIPlatform/API/overlay/Canvas2DList.h>
#include <UIPlatform/API/overlay/OverlayDrawingCanvasFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

using kvon::KvonModelSession;
using kvon::OverlayDrawingCanvasModule;
using kvon::uiplatform::overlay::Canvas2DList;
using kvon::uiplatform::overlay::OverlayDrawingCanvasFeature;
using kvon::uiplatform::service::UIPlatform;

namespace overlaycanvastest {

class OverlayDrawingCanvasModuleTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        if (!UIPlatform::IsInitialized()) {
            settings = std::make_unique<QSettings>(settingsDir.path() + "/ui.ini", QSettings::IniFormat);
            UIPlatform::Initialize(settingsDir.path().toStdWString(), settings.get(), true, false);
            ownsPlatform = true;
        }
        // As a component that wants the overlay does.
        const char* name = KvonModelSession::RegisterModuleFactory([] { return OverlayDrawingCanvasModule::Create(); },
                                                                   "OverlayDrawingCanvasModuleTest", {});
        ASSERT_NE(name, nullptr);
        factory = name;
        view->resize(400, 300);
    }
    void TearDown() override
    {
        end();
        if (!factory.empty()) {
            EXPECT_TRUE(KvonModelSession::UnregisterModuleFactory(factory.c_str()));
        }
        if (ownsPlatform)
            UIPlatform::Shutdown();
        DocumentViewFixture::TearDown();
    }

    OverlayDrawingCanvasModule* begin()
    {
        session = std::make_shared<KvonModelSession>(model.get());
        session->onDocumentLoaded(doc, view);
        EXPECT_TRUE(session->beginSession());
        return dynamic_cast<OverlayDrawingCanvasModule*>(session->getModule(factory.c_str()));
    }
    void end()
    {
        if (session)
            session->endSession();
        session.reset();
    }
    static std::shared_ptr<Canvas2DList> list()
    {
        const auto feature = UIPlatform::Instance().getFeature(OverlayDrawingCanvasFeature::FEATURE_NAME);
        return feature ? std::dynamic_pointer_cast<Canvas2DList>(feature->getRoot()) : nullptr;
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<QSettings> settings;
    bool ownsPlatform = false;
    std::string factory;
    std::shared_ptr<KvonModelSession> session;
};

} // namespace overlaycanvastest

using overlaycanvastest::OverlayDrawingCanvasModuleTest;

TEST_F(OverlayDrawingCanvasModuleTest, EachLoadPutsOneCalloutCanvasOverTheViewAndUnloadTakesItAway)
{
    EXPECT_FALSE(OverlayDrawingCanvasModule().canvas()) << "a new module has no canvas";
    OverlayDrawingCanvasModule* module = begin();
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->canvas());
    const auto feature = UIPlatform::Instance().getFeature(OverlayDrawingCanvasFeature::FEATURE_NAME);
    ASSERT_TRUE(feature);
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->canvases().size(), 1u);

    // A transparent canvas over the whole view that lets the mouse through.
    QPointer<QWidget> surface = module->canvas()->widget();
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->parentWidget(), view.data());
    EXPECT_EQ(surface->geometry(), view->rect());
    EXPECT_TRUE(surface->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A shown view hears of its size at once (a hidden one when it shows).
    window->show();
    view->show();
    view->resize(500, 320);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(surface->geometry(), view->rect()) << "it follows the view's size";

    auto* movie = qobject_cast<kvon::CalloutsMovie*>(module->canvas()->movie());
    ASSERT_NE(movie, nullptr) << "it plays the callout movie";
    EXPECT_EQ(movie->movieName(), "Callouts.swf");
    EXPECT_EQ(movie->geometry(), surface->rect());

    // Callouts come and go by the movie's functions.
    const auto call = [&](const char* function, kvon::Dom arguments) {
        kvon::Dom result;
        EXPECT_TRUE(movie->callFunction(function, arguments, &result));
        return result.asBool(false);
    };
    const auto callout = [](const char* text, kvon::Dom x, kvon::Dom y) {
        kvon::Dom arguments = kvon::Dom::Array();
        arguments.append(kvon::Dom(text));
        arguments.append(x);
        arguments.append(y);
        return arguments;
    };
    EXPECT_TRUE(call("AddCallout", callout("Culvert 3", kvon::Dom(100), kvon::Dom(200))));
    EXPECT_FALSE(call("AddCallout", callout("", kvon::Dom(1), kvon::Dom(1)))) << "no text";
    EXPECT_FALSE(call("AddCallout", callout("x", kvon::Dom("left"), kvon::Dom(1)))) << "no point";
    EXPECT_FALSE(call("AddCallout", kvon::Dom::Array())) << "nothing given";
    ASSERT_EQ(movie->callouts().size(), 1u);

    // Drawn: the box above and right of its point, the leader between, the
    // rest of the view left to show through.
    const QImage drawn = movie->grab().toImage();
    const QRect box = movie->boxRect(movie->callouts()[0]);
    EXPECT_GT(box.left(), 100);
    EXPECT_LT(box.bottom(), 200);
    const auto dark = [](QRgb pixel) { return qAlpha(pixel) > 128 && qGray(pixel) < 100; };
    EXPECT_EQ(qAlpha(drawn.pixel(box.right() - 2, box.center().y())), 235) << "the box's fill";
    EXPECT_TRUE(dark(drawn.pixel(100, 200))) << "the point";
    const QPoint halfway((100 + box.left()) / 2, (200 + box.bottom()) / 2);
    bool leader = false;
    for (int dy = -2; dy <= 2; ++dy)
        leader = leader || dark(drawn.pixel(halfway.x(), halfway.y() + dy));
    EXPECT_TRUE(leader) << "the leader line";
    EXPECT_EQ(qAlpha(drawn.pixel(450, 300)), 0) << "transparent elsewhere";

    call("ClearCallouts", kvon::Dom::Array());
    EXPECT_TRUE(movie->callouts().empty());

    QPointer<QWidget> played = movie;
    end();
    EXPECT_FALSE(surface) << "unload took the canvas off the view";
    EXPECT_FALSE(played);
    ASSERT_TRUE(list());
    EXPECT_TRUE(list()->canvases().empty());

    // The next model: the same feature, a canvas of its own.
    module = begin();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(UIPlatform::Instance().getFeature(OverlayDrawingCanvasFeature::FEATURE_NAME), feature)
        << "registered once";
    ASSERT_TRUE(module->canvas());
    EXPECT_EQ(list()->canvases().size(), 1u);
    EXPECT_TRUE(qobject_cast<kvon::CalloutsMovie*>(module->canvas()->movie()));
    end();
    EXPECT_TRUE(list()->canvases().empty());
}

TEST_F(OverlayDrawingCanvasModuleTest, AnUnloadWithoutALoadRemovesNothing)
{
    OverlayDrawingCanvasModule* loaded = begin();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(list());
    ASSERT_EQ(list()->canvases().size(), 1u);
    OverlayDrawingCanvasModule never;
    never.onUnload();
    EXPECT_EQ(list()->canvases().size(), 1u) << "the loaded module's canvas stays";
    EXPECT_TRUE(loaded->canvas()->widget());
}

// A canvas on its own: a failed load keeps the movie playing, a canvas of a
// view that went first has nothing left to show, and the list removes only
// what it holds.
TEST(OverlayDrawingCanvas, ACanvasKeepsItsMovieOnAFailedLoadAndGoesWithItsView)
{
    oriv::test::app();
    kvon::CalloutsMovie::Register();
    Canvas2DList list(nullptr);
    EXPECT_FALSE(list.createCanvas(nullptr, true)) << "no view, no canvas";
    auto* view = new QWidget;
    view->resize(200, 100);
    const std::shared_ptr<kvon::uiplatform::overlay::Canvas2D> canvas = list.createCanvas(view, false);
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->widget()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the flag says so";
    EXPECT_FALSE(canvas->loadMovie("/app/swf/Missing.swf"));
    EXPECT_EQ(canvas->movie(), nullptr);
    ASSERT_TRUE(canvas->loadMovie("/app/swf/Callouts.swf")) << "found by its file name";
    QPointer<kvon::FlarexMovie> movie = canvas->movie();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->parentWidget(), canvas->widget());
    EXPECT_FALSE(canvas->loadMovie("Missing.swf"));
    EXPECT_EQ(canvas->movie(), movie.data()) << "the playing movie stays";
    EXPECT_EQ(canvas->movieName(), "Callouts.swf");

    EXPECT_FALSE(list.removeCanvas(std::make_shared<kvon::uiplatform::overlay::Canvas2D>(nullptr, true)));
    delete view;
    EXPECT_EQ(canvas->widget(), nullptr);
    EXPECT_FALSE(movie);
    EXPECT_FALSE(canvas->loadMovie("Callouts.swf")) << "no view to play on";
    EXPECT_TRUE(list.removeCanvas(canvas));
    EXPECT_TRUE(list.canvases().empty());
}
