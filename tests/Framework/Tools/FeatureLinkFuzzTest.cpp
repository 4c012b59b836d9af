// Links from feature data under mutation: whatever the text, the desktop is
// asked to open only a web or mail address, or a file inside the model's
// files folder.

#include <Framework/Tools/FeatureHyperlink.h>

#include <Oriv_Platform/Log.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <vector>

namespace featurelinkfuzz {

// Sends mutated link texts through featureLinkUrl and openFeatureLink and judges what comes out at
// the desktop services. Handlers registered for eight schemes hand the opened URLs to a Sink
// instead of launching anything. The loop's callback empties the sink before each input, then
// records a failure for a collected URL that is neither web nor mail nor a file under the
// temporary files folder. The handlers must be in place before the loop starts, and the collected
// failure is reported once at the end.
class Sink : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

} // namespace featurelinkfuzz

TEST(FeatureLinkFuzz, Mutations)
{
    oriv::test::app();
    QTemporaryDir files;
    ASSERT_TRUE(QDir(files.path()).mkpath("docs/sub"));
    for (const char* name : {"docs/A1.pdf", "docs/sub/b.txt", "top.txt"}) {
        QFile file(files.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir outside;
    QFile secret(outside.path() + "/secret.txt");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    // Canonical, because the temporary path may run through symbolic links and the check below
    // compares canonical paths. The closing slash keeps a sibling folder out: "/tmp/ab/x" starts
    // with "/tmp/a" but not with "/tmp/a/".
    const QString root = QFileInfo(files.path()).canonicalFilePath() + "/";

    featurelinkfuzz::Sink sink;
    const std::vector<const char*> schemes{"http", "https", "mailto", "file", "javascript", "ftp", "data", "smb"};
    // Qt calls the handler by the slot's name, so Sink needs its Q_OBJECT and a slot that takes a
    // QUrl.
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &sink, "open");

    const std::vector<QByteArray> seeds{"https://example.com/a?b=1#c", "mailto:a@b.c", "docs/A1.pdf",
                                        "docs/sub/../A1.pdf", "file:///etc/passwd", "javascript:alert(1)",
                                        "www.example.com", outside.path().toUtf8() + "/secret.txt",
                                        (files.path() + "/top.txt").toUtf8(), "../" + outside.path().toUtf8()};
    oriv::test::FuzzOptions options;
    options.dictionary = {"http://", "https://", "file://", "mailto:", "javascript:", "data:", "../", "./",
                          "/", "%2e%2e/", "%2F", "docs/", "A1.pdf", "top.txt", "~", "\\", ":", "?", "#", "%"};
    options.maxSize = 512;
    oriv::test::FuzzFirstFailure failure;
    // Every refusal logs the link: keep them off the console.
    kvon::Log::SetConsoleLevel(kvon::Log::Fatal + 1);
    oriv::test::fuzzLoop(
        "featurelink",
        seeds,
        [&](const QByteArray& input) {
            sink.opened.clear();
            kvon::openFeatureLink(kvon::featureLinkUrl(QString::fromUtf8(input)), files.path());
            for (const QUrl& url : sink.opened) {
                const QString scheme = url.scheme().toLower();
                if (scheme == "http" || scheme == "https" || scheme == "mailto")
                    continue;
                // Resolves ".." and symbolic links, so "docs/sub/../A1.pdf" is compared as
                // "docs/A1.pdf" under the root. A missing file gives an empty path, which fails
                // the prefix test and is recorded as well.
                const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
                if (scheme != "file" || !path.startsWith(root))
                    failure.record(input, "opened " + url.toString().toStdString());
            }
        },
        options);
    kvon::Log::SetConsoleLevel(kvon::Log::Warning);
    // The handlers are process-wide and refer to the local sink, so they come off before it is
    // destroyed.
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

#include "FeatureLinkFuzzTest.moc"
