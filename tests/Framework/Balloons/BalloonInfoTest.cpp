#include "Framework/Balloons/BalloonTestSupport.h"

#include <UIPlatform/API/WebEngineFactory.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cmath>
#include <memory>

namespace {

using balloontest::part;
using balloontest::shownIn;
using kvon::BalloonInfo;

class TestBalloon : public BalloonInfo {
public:
    explicit TestBalloon(ControlBar bar = ControlBarRight, const QString& text = QString())
        : BalloonInfo(text, bar, nullptr)
    {
    }
    // The view comes from the web library, loaded on first use.
    QWebEngineView* webView() { return qobject_cast<QWebEngineView*>(BalloonInfo::webView()); }
};

QString balloonLabelText(const BalloonInfo& balloon)
{
    return part<QLabel>(&balloon, "lblInfo")->text();
}

void balloonSendMove(QWidget* receiver, const QPoint& global)
{
    QMouseEvent move(QEvent::MouseMove, receiver->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
}

// Balloons without a web page: nothing here starts the browser engine.
class BalloonInfoTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(BalloonInfoTest, ControlBarKinds)
{
    struct Case {
        BalloonInfo::ControlBar bar;
        bool top;
        bool right;
        int rightMargin;
    } const cases[] = {
        {BalloonInfo::ControlBarNone, false, false, 9},
        {BalloonInfo::ControlBarTop, true, false, 9},
        {BalloonInfo::ControlBarRight, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        TestBalloon balloon(c.bar);
        EXPECT_EQ(balloon.objectName(), "BalloonInfo");
        EXPECT_TRUE(balloon.windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(balloon.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(balloon.isWindow());
        EXPECT_EQ(shownIn(&balloon, "ctrlWidgetTop"), c.top);
        EXPECT_EQ(shownIn(&balloon, "ctrlWidgetRight"), c.right);
        EXPECT_FALSE(shownIn(&balloon, "headerFrame"));
        EXPECT_FALSE(shownIn(&balloon, "progress"));
        QFrame* info = part<QFrame>(&balloon, "InfoFrame");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->layout()->contentsMargins(), QMargins(9, 9, c.rightMargin, 9));
        // No web view until one is needed.
        EXPECT_FALSE(part(&balloon, "wvInfo"));
    }
}

TEST_F(BalloonInfoTest, PlainTextShowsInTheLabel)
{
    TestBalloon balloon(BalloonInfo::ControlBarRight, "<b>first</b>");
    EXPECT_EQ(balloonLabelText(balloon), "<b>first</b>");
    EXPECT_TRUE(shownIn(&balloon, "lblInfo"));
    EXPECT_FALSE(balloon.isVisible()); // the layout flip leaves it as it was

    // Neither an upper-case scheme nor a bare host is an address.
    for (const char* text : {"HTTPS://example.com", "www.example.com", "ftp://example.com"}) {
        balloon.setText(text);
        EXPECT_EQ(balloon.getText(), text);
        EXPECT_EQ(balloonLabelText(balloon), text);
        EXPECT_FALSE(shownIn(&balloon, "progress"));
    }

    // An empty text always counts as a change.
    balloon.setText("");
    balloon.setText("");
    EXPECT_EQ(balloonLabelText(balloon), "");
    EXPECT_EQ(balloon.getText(), "");
    EXPECT_FALSE(part(&balloon, "wvInfo"));

    // Text mode loads at once: waiting returns, also for the same text.
    balloon.setTextAndWait("done");
    balloon.setTextAndWait("done");
    EXPECT_EQ(balloonLabelText(balloon), "done");
}

TEST_F(BalloonInfoTest, ValuesAndTheirLimits)
{
    TestBalloon balloon;
    EXPECT_EQ(balloon.getFadeInDuration(), 300);
    EXPECT_EQ(balloon.getFadeOutDuration(), 300);
    EXPECT_TRUE(balloon.movingEnabled());
    EXPECT_FALSE(balloon.closeOnMouseMoveEnabled());
    EXPECT_EQ(balloon.getOpacity(), 1.0);
    balloon.setOpacity(0.05);
    EXPECT_DOUBLE_EQ(balloon.getOpacity(), 0.1);

    // The fade-in ends at the stored opacity.
    balloon.setFadeInDuration(30);
    balloon.show();
    // Window opacity is kept in steps of 1/255.
    EXPECT_TRUE(oriv::test::waitFor([&] { return std::abs(balloon.windowOpacity() - 0.1) < 0.005; }));
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_NEAR(balloon.windowOpacity(), 0.1, 0.005);
}

TEST_F(BalloonInfoTest, CornerRadiusMasksTheWindow)
{
    TestBalloon balloon(BalloonInfo::ControlBarRight, "a text long enough for a visible round corner");
    balloon.resize(200, 100);
    balloon.setCornerRadius(10);
    EXPECT_TRUE(balloon.mask().isEmpty()); // hidden: applied when shown

    balloon.show();
    const QRegion mask = balloon.mask();
    ASSERT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(QPoint(balloon.width() / 2, balloon.height() / 2)));

    balloon.setCornerRadius(0);
    EXPECT_TRUE(balloon.mask().isEmpty());
}

TEST_F(BalloonInfoTest, DraggingByTheControlBar)
{
    TestBalloon balloon;
    balloon.setText("drag me");
    balloon.move(100, 100);
    balloon.show();
    QWidget* dragArea = part(&balloon, "dragWidgetRight");
    QWidget* closeButton = part(&balloon, "btnCloseRight");
    ASSERT_TRUE(dragArea && closeButton);

    const auto press = [](QWidget* target) {
        const QPoint local(2, 2);
        QMouseEvent event(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        return target->mapToGlobal(local);
    };
    const auto moveBy = [&](const QPoint& from, const QPoint& delta) {
        QMouseEvent event(QEvent::MouseMove, balloon.mapFromGlobal(from + delta), from + delta, Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&balloon, &event);
    };
    const auto release = [&] {
        QMouseEvent event(QEvent::MouseButtonRelease, QPoint(), QPoint(), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&balloon, &event);
    };

    // A press on a button is the button's.
    moveBy(press(closeButton), QPoint(30, 40));
    EXPECT_EQ(balloon.pos(), QPoint(100, 100));
    release();

    // A press on the empty part of the bar drags.
    moveBy(press(dragArea), QPoint(30, 40));
    EXPECT_EQ(balloon.pos(), QPoint(130, 140));
    release();
    moveBy(QPoint(0, 0), QPoint(500, 500));
    EXPECT_EQ(balloon.pos(), QPoint(130, 140));

    balloon.setMovingEnabled(false);
    moveBy(press(dragArea), QPoint(30, 40));
    EXPECT_EQ(balloon.pos(), QPoint(130, 140));
    release();

    // Without a control bar there is nothing to drag by.
    TestBalloon bare(BalloonInfo::ControlBarNone, "no bar");
    bare.move(100, 100);
    bare.show();
    QMouseEvent event(QEvent::MouseButtonPress, QPoint(1, 1), bare.mapToGlobal(QPoint(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bare, &event);
    QMouseEvent move(QEvent::MouseMove, QPoint(40, 40), bare.mapToGlobal(QPoint(40, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bare, &move);
    EXPECT_EQ(bare.pos(), QPoint(100, 100));
}

TEST_F(BalloonInfoTest, ClosesWhenTheMouseLeaves)
{
    auto balloon = std::make_unique<TestBalloon>(BalloonInfo::ControlBarNone, "hover");
    balloon->setFadeInDuration(0);
    balloon->setFadeOutDuration(300);
    balloon->move(200, 200);
    balloon->show();
    balloon->setCloseOnMouseMoveEnabled(true);
    QWidget elsewhere;
    const QPoint inside = balloon->frameGeometry().center();
    const QPoint outside = balloon->frameGeometry().bottomRight() + QPoint(50, 50);

    // Back inside during the fade-out: it stops, at full opacity again.
    balloonSendMove(&elsewhere, outside);
    EXPECT_TRUE(oriv::test::waitFor([&] { return balloon->windowOpacity() < 1.0; }));
    balloonSendMove(&elsewhere, inside);
    EXPECT_EQ(balloon->windowOpacity(), 1.0);
    QThread::msleep(400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(balloon->isVisible());

    balloonSendMove(&elsewhere, outside);
    EXPECT_TRUE(oriv::test::waitFor([&] { return !balloon->isVisible(); }));

    // Switched off, moves change nothing.
    balloon->setCloseOnMouseMoveEnabled(false);
    balloon->show();
    balloonSendMove(&elsewhere, outside);
    QThread::msleep(400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(balloon->isVisible());
}

TEST_F(BalloonInfoTest, PreviewModeShowsTheEditorHeader)
{
    TestBalloon balloon(BalloonInfo::ControlBarTop, "preview");
    balloon.show();
    balloon.setPreviewMode();
    EXPECT_FALSE(shownIn(&balloon, "ctrlWidgetTop"));
    EXPECT_FALSE(shownIn(&balloon, "ctrlWidgetRight"));
    EXPECT_TRUE(shownIn(&balloon, "headerFrame"));
    EXPECT_EQ(part<QLabel>(&balloon, "lbReturnToEditor")->text(), "Return To Editor");
    // The preview is filled with the palette's light colour inside its outline.
    QPalette colours = balloon.palette();
    colours.setColor(QPalette::Window, Qt::red);
    colours.setColor(QPalette::Light, Qt::green);
    balloon.setPalette(colours);
    const QImage painted = balloon.grab().toImage();
    const QColor inside = painted.pixelColor(4, painted.height() - 4);
    EXPECT_EQ(inside, QColor(Qt::green)) << inside.name().toStdString();
    part<QAbstractButton>(&balloon, "btnBackToEditor")->click();
    EXPECT_FALSE(balloon.isVisible());
}

// The only suite of this program that starts the browser engine: it can be
// started once per process, and must be started while the application that
// uses it lives, so the suite keeps one application.
class BalloonInfoWebTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    static bool loadedIn(QWebEngineView* view, const QString& text)
    {
        bool found = false;
        bool answered = false;
        view->page()->toPlainText([&](const QString& page) {
            found = page.contains(text);
            answered = true;
        });
        oriv::test::waitFor([&] { return answered; });
        return found;
    }
};

TEST_F(BalloonInfoWebTest, ImagesAndFramesSwitchToTheWebView)
{
    for (const char* text : {"<p>A <IMG src=\"a.png\"> and more</p>", "<iframe src=\"x.html\"></iframe>"}) {
        SCOPED_TRACE(text);
        TestBalloon balloon;
        balloon.setTextAndWait(text);
        EXPECT_TRUE(balloon.forceWebView());
        // The web library is loaded for the first web balloon, not before.
        EXPECT_TRUE(kvon::uiplatform::WebEngineFactory::IsLoaded());
        ASSERT_TRUE(part(&balloon, "wvInfo"));
        EXPECT_TRUE(shownIn(&balloon, "wvInfo"));
        EXPECT_FALSE(shownIn(&balloon, "lblInfo"));

        // Every later text goes there too, until switched off.
        balloon.setTextAndWait("plain <b>words</b>");
        EXPECT_TRUE(shownIn(&balloon, "wvInfo"));
        EXPECT_TRUE(loadedIn(balloon.webView(), "plain words"));
        balloon.setForceWebView(false);
        balloon.setText("label again");
        EXPECT_TRUE(shownIn(&balloon, "lblInfo"));
        EXPECT_FALSE(shownIn(&balloon, "wvInfo"));
    }
}

TEST_F(BalloonInfoWebTest, TheBalloonTakesTheSizeOfItsLoadedPage)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("page.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body style=\"margin:0\"><div style=\"width:380px;height:240px\">page</div></body></html>");
    file.close();
    const QString image = QStringLiteral("<body style=\"margin:0\"><img width=\"420\" height=\"260\" src=\"x.png\"></body>");
    // An image shown in place, and a page at an address behind the spinner.
    for (const auto& c : {std::make_pair(image, QSize(420, 260)),
                          std::make_pair(QUrl::fromLocalFile(file.fileName()).toString(), QSize(380, 240))}) {
        SCOPED_TRACE(c.first.toStdString());
        TestBalloon balloon;
        balloon.setBaseFolder(dir.path());
        balloon.show();
        balloon.setText(c.first);
        QWebEngineView* view = balloon.webView();
        EXPECT_TRUE(oriv::test::waitFor([&] {
            return view->isVisible() && view->width() >= c.second.width() && view->height() >= c.second.height();
        }, std::chrono::seconds(20))) << view->width() << " x " << view->height();
        EXPECT_EQ(balloon.size(), balloon.sizeHint());
    }
}

TEST_F(BalloonInfoWebTest, AnAddressLoadsBehindTheSpinner)
{
    QTemporaryDir dir;
    QFile page(dir.filePath("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>local page</body></html>");
    page.close();
    const QString address = QUrl::fromLocalFile(page.fileName()).toString();

    TestBalloon balloon(BalloonInfo::ControlBarTop);
    balloon.setBaseFolder(dir.path());
    balloon.setText(address);
    EXPECT_TRUE(shownIn(&balloon, "progress"));
    EXPECT_FALSE(shownIn(&balloon, "wvInfo"));
    EXPECT_FALSE(shownIn(&balloon, "btnBack"));

    EXPECT_TRUE(oriv::test::waitFor([&] { return !shownIn(&balloon, "progress"); }));
    EXPECT_TRUE(shownIn(&balloon, "wvInfo"));
    for (const char* button : {"btnBack", "btnForward", "btnOpenUrlTop"})
        EXPECT_TRUE(shownIn(&balloon, button)) << button;
    EXPECT_TRUE(loadedIn(balloon.webView(), "local page"));

    // The same address again reloads the page.
    QSignalSpy loads(balloon.webView(), &QWebEngineView::loadFinished);
    balloon.setText(address);
    EXPECT_TRUE(loads.wait(oriv::test::hangTimeoutMs));

    // A failing address still stops the spinner.
    TestBalloon failing;
    failing.setText(QUrl::fromLocalFile(dir.filePath("missing.html")).toString());
    EXPECT_TRUE(oriv::test::waitFor([&] { return !shownIn(&failing, "progress"); }));
}

// Balloon texts are model data: a received model must not show the user's
// own files. Pages and their parts come from the model's files folder only.
TEST_F(BalloonInfoWebTest, LocalPagesComeOnlyFromTheModelsFilesFolder)
{
    QTemporaryDir model, home;
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(model.filePath("inside.png")));
    ASSERT_TRUE(dot.save(home.filePath("private.png")));
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write(home.filePath("private.html"), "<html><body>private page</body></html>");
    write(model.filePath("page.html"),
          "<html><body>model page<img id=\"in\" src=\"inside.png\"><img id=\"out\" src=\""
              + QUrl::fromLocalFile(home.filePath("private.png")).toEncoded() + "\"></body></html>");
    ASSERT_TRUE(QFile::link(home.filePath("private.html"), model.filePath("link.html")));

    struct Case {
        QString file;
        bool opens;
    };
    for (const Case& c : {Case{model.filePath("page.html"), true}, Case{home.filePath("private.html"), false},
                          Case{model.filePath("link.html"), false},
                          Case{model.filePath("../") + QFileInfo(home.path()).fileName() + "/private.html", false}}) {
        SCOPED_TRACE(c.file.toStdString());
        TestBalloon balloon;
        balloon.setBaseFolder(model.path());
        balloon.setText(QUrl::fromLocalFile(c.file).toString());
        if (!c.opens) {
            EXPECT_TRUE(shownIn(&balloon, "lblInfo"));
            EXPECT_FALSE(shownIn(&balloon, "progress"));
            EXPECT_TRUE(balloonLabelText(balloon).contains("not a file inside the model's files folder"))
                << balloonLabelText(balloon).toStdString();
            continue;
        }
        ASSERT_TRUE(oriv::test::waitFor([&] { return !shownIn(&balloon, "progress"); }));
        QWebEngineView* view = balloon.webView();
        EXPECT_TRUE(loadedIn(view, "model page"));
        // The model's own picture shows; the one from the user's folder is blocked.
        for (const auto& image : {std::make_pair("in", 4), std::make_pair("out", 0)}) {
            int width = -1;
            view->page()->runJavaScript(QString("document.getElementById('%1').naturalWidth").arg(image.first),
                                        QWebEngineScript::ApplicationWorld,
                                        [&](const QVariant& value) { width = value.toInt(); });
            ASSERT_TRUE(oriv::test::waitFor([&] { return width >= 0; }));
            EXPECT_EQ(width, image.second) << image.first;
        }
    }
}

TEST_F(BalloonInfoWebTest, ScriptLinksAreAnnouncedNotFollowed)
{
    TestBalloon balloon;
    balloon.setForceWebView(true);
    balloon.setTextAndWait("<a id=\"go\" href=\"script:///tools/run.js?x=1\">run</a>");
    QWebEngineView* view = balloon.webView();
    const QUrl before = view->url();
    QSignalSpy scripts(&balloon, &BalloonInfo::scriptActivated);

    // A real click: pages may follow links to other schemes only on a
    // user's gesture.
    balloon.resize(300, 200);
    balloon.show();
    QRect link;
    bool answered = false;
    view->page()->runJavaScript("var r = document.getElementById('go').getBoundingClientRect();"
                                "[r.left, r.top, r.width, r.height];",
                                [&](const QVariant& value) {
                                    const QVariantList r = value.toList();
                                    if (r.size() == 4)
                                        link = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
                                    answered = true;
                                });
    ASSERT_TRUE(oriv::test::waitFor([&] { return answered; }));
    ASSERT_FALSE(link.isEmpty());
    ASSERT_TRUE(oriv::test::waitFor([&] { return view->focusProxy() != nullptr; }));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, link.center());
    ASSERT_TRUE(oriv::test::waitFor([&] { return scripts.count() == 1; }));
    EXPECT_EQ(scripts.at(0).at(0).toString(), "script:///tools/run.js?x=1");
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->url(), before);
    EXPECT_TRUE(loadedIn(view, "run"));
}

TEST_F(BalloonInfoWebTest, WaitingForAPageEndsAtItsTimeOutAndRefusesASecondWait)
{
    // A server that takes connections and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString address = QString("http://127.0.0.1:%1/never.html").arg(silent.serverPort());

    TestBalloon balloon(BalloonInfo::ControlBarTop);
    bool nestedAnswer = true;
    QTimer::singleShot(50, &balloon, [&] { nestedAnswer = balloon.setTextAndWait("nested", 10000); });
    EXPECT_FALSE(balloon.setTextAndWait(address, 1500));
    EXPECT_FALSE(nestedAnswer) << "a wait inside a wait is refused";
    EXPECT_EQ(balloon.getText(), address) << "the refused call changed nothing";
    // The balloon waits again afterwards.
    EXPECT_TRUE(balloon.setTextAndWait("plain words"));
}

} // namespace
