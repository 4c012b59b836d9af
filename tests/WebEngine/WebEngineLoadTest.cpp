#include <Framework/Widgets/BalloonInfo.h>
#include <UIPlatform/API/WebEngineFactory.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Whether a library whose file name contains name is mapped into this process.
bool webEngineLoadMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

class WebEngineLoadBalloon : public kvon::BalloonInfo {
public:
    WebEngineLoadBalloon() : BalloonInfo(QString(), ControlBarRight, nullptr) {}
    using BalloonInfo::webView;
};

// The library is loaded once per process, after the application.
TEST(WebEngineLoad, TheFirstWebBalloonLoadsTheLibraryAndShowsItsPage)
{
    oriv::test::app();
    EXPECT_FALSE(webEngineLoadMapped("libQt5WebEngineCore"));
    EXPECT_FALSE(kvon::uiplatform::WebEngineFactory::IsLoaded());

    // Text in the label needs no web engine.
    WebEngineLoadBalloon balloon;
    balloon.setTextAndWait(QStringLiteral("plain words"));
    EXPECT_FALSE(balloon.findChild<QWidget*>(QStringLiteral("wvInfo")));
    EXPECT_FALSE(webEngineLoadMapped("libOriv_WebEngine"));

    // An image goes to the web view: the library comes in and the page loads
    // (setTextAndWait returns once it has).
    balloon.setTextAndWait(QStringLiteral("<p>An <img src=\"a.png\"> here</p>"));
    EXPECT_TRUE(kvon::uiplatform::WebEngineFactory::IsLoaded());
    EXPECT_TRUE(webEngineLoadMapped("libOriv_WebEngine"));
    EXPECT_TRUE(webEngineLoadMapped("libQt5WebEngineCore"));
    QWidget* view = balloon.webView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QStringLiteral("wvInfo"));
    EXPECT_TRUE(view->inherits("QWebEngineView"));
    EXPECT_TRUE(view->isVisibleTo(&balloon));
    EXPECT_FALSE(balloon.findChild<QLabel*>(QStringLiteral("lblInfo"))->isVisibleTo(&balloon));
}

// Run by the next test in a copy of this program whose library folder lacks
// the web library.
TEST(WebEngineLoadMissing, TheBalloonSaysTheWebViewIsNotAvailable)
{
    if (!qEnvironmentVariableIsSet("ORIV_TEST_WEBENGINE_MISSING"))
        GTEST_SKIP() << "run by WebEngineLoadFolder";
    oriv::test::app();
    EXPECT_FALSE(kvon::uiplatform::WebEngineFactory::Get());
    WebEngineLoadBalloon balloon;
    balloon.setTextAndWait(QStringLiteral("<p>An <img src=\"a.png\"> here</p>"));
    EXPECT_FALSE(balloon.webView());
    EXPECT_FALSE(balloon.findChild<QWidget*>(QStringLiteral("wvInfo")));
    const auto* label = balloon.findChild<QLabel*>(QStringLiteral("lblInfo"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("The web view is not available."));
    EXPECT_TRUE(label->isVisibleTo(&balloon));
    // An address the same way, and again.
    for (int i = 0; i < 2; ++i)
        balloon.setTextAndWait(QStringLiteral("https://example.invalid/page.html"));
    EXPECT_EQ(label->text(), QStringLiteral("The web view is not available."));
    EXPECT_FALSE(webEngineLoadMapped("libQt5WebEngineCore"));
}

TEST(WebEngineLoadFolder, WithoutTheLibraryBalloonsSaySoAndNothingCrashes)
{
    if (qEnvironmentVariableIsSet("ORIV_TEST_WEBENGINE_MISSING"))
        GTEST_SKIP() << "the copy runs the test above only";
    oriv::test::app();
    // tests/<this program> finds its libraries in ../bin: a copy beside a
    // bin/ of links to every library but the web one.
    const QDir bin(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    ASSERT_TRUE(bin.exists(QStringLiteral("libOriv_WebEngine.so")));
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")) && QDir(root.path()).mkpath(QStringLiteral("tests")));
    for (const QFileInfo& entry : bin.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("libOriv_WebEngine.so"))
            continue;
        ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), root.filePath(QStringLiteral("bin/") + entry.fileName())));
    }
    const QString copy = root.filePath(QStringLiteral("tests/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORIV_TEST_WEBENGINE_MISSING"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {QStringLiteral("--gtest_filter=WebEngineLoadMissing.*")});
    ASSERT_TRUE(child.waitForFinished(oriv::test::hangTimeoutMs));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
