// The About box over a studio application in a folder of the test: the
// picture, the version and the localised about page, the OK button, and
// the About command that runs it modally.

#include <Studio/AboutDialog.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt's application classes take argc by reference and need it and argv to stay valid as long as
// the application lives, so these have static storage and outlive each fixture's app.
int g_aboutArgc = 1;
char g_aboutName[] = "about-tests";
char* g_aboutArgv[] = {g_aboutName, nullptr};

class AboutTestApp : public StudioApp {
public:
    explicit AboutTestApp(const QString& folder)
        : StudioApp(g_aboutArgc, g_aboutArgv)
        , m_folder(folder)
    {
        // With dialogs off, AppAbout returns at once instead of waiting for a click; the modal
        // test turns them on again.
        SetUseDialogsEnabled(false);
    }
    QString applicationFolder() const override { return m_folder; }

private:
    QString m_folder;
};

class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows one application object at a time, so an earlier one has to go before this
        // fixture builds its own.
        oriv::test::destroyApp();
        ASSERT_TRUE(folder.isValid());
        app = std::make_unique<AboutTestApp>(folder.path());
    }
    void TearDown() override { app.reset(); }

    // The bytes go out unchanged, so the caller picks the encoding. The file is closed when the
    // function returns, which lets a dialog built afterwards read the whole page. A failed ASSERT
    // here leaves this helper alone, not the test that called it.
    void writePage(const QByteArray& bytes)
    {
        const QString path = app->GetI18nResourceDataPath() + QStringLiteral("/html/about.html");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Declared before app, so it is destroyed after it and the application never outlives its
    // folder.
    QTemporaryDir folder;
    std::unique_ptr<AboutTestApp> app;
};

TEST_F(AboutDialogTest, ShowsThePictureTheVersionAndTheLocalisedPage)
{
    // The page is written before the dialog is built. The five letters of the heading take seven
    // bytes in UTF-8, so a reading of one byte per character would fail the text check below.
    writePage(QStringLiteral("<h3>Gr\u00f6\u00dfe</h3><p>A <b>bold</b> <a href=\"https://example.org/\">link</a></p>")
                  .toUtf8());
    kvon::AboutDialog dialog(nullptr);

    EXPECT_EQ(dialog.objectName(), QStringLiteral("AboutDialogClass"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Corvane Terrovan"));
    auto* image = dialog.findChild<QLabel*>(QStringLiteral("lblImage"));
    auto* version = dialog.findChild<QLabel*>(QStringLiteral("lblVersion"));
    auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
    ASSERT_TRUE(image && version && browser);
    EXPECT_FALSE(image->pixmap(Qt::ReturnByValue).isNull()) << "the product picture from the studio's resources";
    EXPECT_EQ(version->text(), app->GetLongAppVersion());
    // Two empty strings would pass the comparison above, so this rules them out.
    EXPECT_FALSE(version->text().isEmpty());

    // Decoded as UTF-8 and rendered, with links opening outside.
    const QString text = browser->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Gr\u00f6\u00dfe"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A bold link"))) << text.toStdString();
    EXPECT_TRUE(browser->openExternalLinks());
}

TEST_F(AboutDialogTest, WithoutAPageTheBrowserStaysEmpty)
{
    kvon::AboutDialog dialog(nullptr);
    auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().isEmpty());
}

TEST_F(AboutDialogTest, OkClosesTheDialog)
{
    kvon::AboutDialog dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pbOk"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    // click() runs its handlers before it returns, so no event loop is needed before the next
    // check.
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AboutDialogTest, TheAboutCommandRunsTheBoxModallyAndDiscardsIt)
{
    // A run without dialogs shows nothing and does not wait.
    app->AppAbout();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    app->SetUseDialogsEnabled(true);
    // A QPointer turns null when its widget is deleted, which is how the test sees that the box is
    // gone.
    QPointer<QWidget> shown;
    bool wasAbout = false;
    // A non-null marker that is never dereferenced: the expected parent is null, so starting from
    // null would pass even if the timer saw no box.
    QWidget* parentSeen = reinterpret_cast<QWidget*>(1);
    QTimer closer;
    closer.setInterval(10);
    // AppAbout blocks in the box's own event loop, so the box is closed from a timer that fires
    // inside that loop and tries again every 10 ms until a modal widget is up.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        closer.stop();
        shown = modal;
        wasAbout = qobject_cast<kvon::AboutDialog*>(modal) != nullptr;
        parentSeen = modal->parentWidget();
        // Without the fallback, a box lacking this button would stay open and the test would never
        // end.
        if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("pbOk")))
            ok->click();
        else
            modal->close();
    });
    closer.start();
    app->AppAbout();

    EXPECT_TRUE(wasAbout);
    EXPECT_EQ(shown.data(), nullptr) << "destroyed when the command returned";
    EXPECT_EQ(parentSeen, static_cast<QWidget*>(app->MainWindow())) << "the main window (none here)";
    EXPECT_FALSE(closer.isActive()) << "the box was shown";
}

} // namespace
