/*
 * Checks which links a dialog may open. The fixture registers a recorder as the desktop's URL
 * handler, so an address that passes the check lands in a list and no browser or mail program
 * starts. One test calls OpenLink directly; the other emits a label's link signal and expects the
 * same filtering.
 */
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <QDesktopServices>
#include <QLabel>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using kvon::ModalDialogSupport;

namespace {

// Stands in for the desktop: records the addresses it is asked to open.
class DialogLinkRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public Q_SLOTS:
    // setUrlHandler calls this slot by its name, which needs Q_OBJECT and the moc file included at
    // the end.
    void open(const QUrl& url) { opened.push_back(url); }
};

class ModalDialogSupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // file and ftp are covered too, so a link wrongly let through would be recorded rather
        // than opened for real.
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
    }
    void TearDown() override
    {
        // Handlers are global to the process and must be removed before m_recorder is destroyed.
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    DialogLinkRecorder m_recorder;
};

TEST_F(ModalDialogSupportTest, OnlyWebAndMailLinksOpen)
{
    oriv::test::LogCapture log;
    EXPECT_TRUE(ModalDialogSupport::OpenLink(QStringLiteral("https://help.example.org/upgrade")));
    // Schemes are matched without regard to case.
    EXPECT_TRUE(ModalDialogSupport::OpenLink(QStringLiteral("HTTP://example.org")));
    EXPECT_TRUE(ModalDialogSupport::OpenLink(QStringLiteral("mailto:support@example.org")));
    for (const char* refused : {"file:///etc/passwd", "ftp://example.org/x", "javascript:alert(1)", "relative/path",
                                "", "script:///run"})
        EXPECT_FALSE(ModalDialogSupport::OpenLink(QString::fromLatin1(refused))) << refused;
    // Three accepted links and three records: none of the refused ones reached the desktop.
    ASSERT_EQ(m_recorder.opened.size(), 3u);
    EXPECT_EQ(m_recorder.opened[0], QUrl(QStringLiteral("https://help.example.org/upgrade")));
    EXPECT_TRUE(log.contains(L"only http, https and mailto links open"));
}

TEST_F(ModalDialogSupportTest, ActivatedLinksOfATextLabelGoThroughTheCheck)
{
    QLabel label;
    ModalDialogSupport::SetUpTextLabel(label);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // With this off, QLabel emits linkActivated instead of opening the link itself, which leaves
    // the decision to the connected check.
    EXPECT_FALSE(label.openExternalLinks());
    Q_EMIT label.linkActivated(QStringLiteral("file:///home/user/.ssh/id_rsa"));
    EXPECT_TRUE(m_recorder.opened.empty());
    Q_EMIT label.linkActivated(QStringLiteral("https://example.org/help"));
    ASSERT_EQ(m_recorder.opened.size(), 1u);
}

} // namespace

#include "ModalDialogSupportTest.moc"
