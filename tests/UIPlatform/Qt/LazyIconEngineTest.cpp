/*
 * Checks that an icon made by LazyIconEngine can't be told from a QIcon made of the same files,
 * and that it puts off reading them. The fixture writes a few small pictures into a temporary
 * directory. Two tests build a lazy icon and a plain QIcon from those pictures and pass both to
 * expectSameAsQtIcon, which compares nullness, name, streamed bytes, sizes, pixmaps and painted
 * output. The last test uses IsRealized to watch for the moment when a question makes the engine
 * read its file.
 */
#include <UIPlatform/Qt/LazyIconEngine.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using kvon::LazyIconEngine;

namespace {

// QImage equality also depends on the pixel format, so both sides are brought to one format and a
// difference then means different pixels.
QImage lazyIconTestImage(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A picture with alpha, colour and no symmetry, so that scaling, the disabled
// mode and alignment all show in the pixels.
bool lazyIconTestWritePicture(const QString& path, int size, QColor colour)
{
    // For size 16 the ellipse covers 11.2 x 8 from (1, 2) and the translucent rectangle 5 x 8 from
    // (8, 5), so the two overlap off centre.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(QRectF(1, 2, size * 0.7, size * 0.5));
    painter.fillRect(QRect(size / 2, size / 3, size / 3, size / 2), QColor(20, 200, 90, 160));
    // Painting is finished before the image is saved, so no painter is still active on it.
    painter.end();
    return image.save(path);
}

// The target rectangle is offset and wider than it is high, so a picture centred or scaled
// differently lands on other pixels.
QImage lazyIconTestPainted(const QIcon& icon, qreal dpr, QIcon::Mode mode, QIcon::State state)
{
    // The canvas is 44 x 40 in logical units: at a ratio of 2 it holds 88 x 80 pixels. The ratio
    // is set before the painter is opened, so the same rectangle can be used for both ratios.
    QImage canvas(QSize(44, 40) * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    icon.paint(&painter, QRect(3, 2, 36, 30), Qt::AlignCenter, mode, state);
    painter.end();
    return canvas;
}

// Streaming an icon writes its engine's key as well as its data, so equal bytes also mean that
// both icons name the same engine to a reader.
QByteArray lazyIconTestStreamed(const QIcon& icon)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << icon;
    return bytes;
}

// Everything a caller can ask of an icon, the lazy one against Qt's own.
void expectSameAsQtIcon(const QIcon& lazy, const QIcon& qt, const std::string& what)
{
    SCOPED_TRACE(what);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next comparison.
    ASSERT_EQ(lazy.isNull(), qt.isNull());
    EXPECT_EQ(lazy.name(), qt.name());
    EXPECT_EQ(lazyIconTestStreamed(lazy), lazyIconTestStreamed(qt));
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected }) {
        for (QIcon::State state : { QIcon::Off, QIcon::On }) {
            EXPECT_EQ(lazy.availableSizes(mode, state), qt.availableSizes(mode, state)) << mode << state;
            // The pictures are 16 and 32 pixels wide, so 12 and 24 force a choice and a downscale,
            // while 48 shows what happens when more is asked than any file has.
            for (int size : { 12, 16, 24, 32, 48 }) {
                EXPECT_EQ(lazy.actualSize(QSize(size, size), mode, state), qt.actualSize(QSize(size, size), mode, state));
                const QPixmap a = lazy.pixmap(QSize(size, size), mode, state);
                const QPixmap b = qt.pixmap(QSize(size, size), mode, state);
                // Pixel equality alone would miss a wrong ratio, which changes the size at which
                // the pixmap is drawn.
                EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
                EXPECT_TRUE(lazyIconTestImage(a) == lazyIconTestImage(b)) << "size " << size << " mode " << mode;
            }
            for (qreal dpr : { 1.0, 2.0 })
                EXPECT_TRUE(lazyIconTestPainted(lazy, dpr, mode, state) == lazyIconTestPainted(qt, dpr, mode, state))
                    << "painted at " << dpr << " mode " << mode;
        }
    }
}

} // namespace

class LazyIconEngineTest : public ::testing::Test {
protected:
    // The application comes first because the tests need it for pixmaps and painting. A failed
    // ASSERT here makes gtest skip the test body, so no test runs without its pictures.
    void SetUp() override
    {
        oriv::test::app();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(lazyIconTestWritePicture(path("small.png"), 16, QColor(200, 30, 40)));
        ASSERT_TRUE(lazyIconTestWritePicture(path("large.png"), 32, QColor(30, 60, 220)));
        ASSERT_TRUE(lazyIconTestWritePicture(path("one.ico"), 32, QColor(240, 180, 0)));
    }
    // The attribute belongs to the application and outlives the fixture. Resetting it here also
    // covers a test that left early; otherwise later tests would run with high-DPI pixmaps.
    void TearDown() override { QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, false); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // The directory and its pictures go away with the fixture, so a lazy icon has to be questioned
    // within its own test.
    QTemporaryDir dir;
};

TEST_F(LazyIconEngineTest, GivesQtsOwnIconForEachKindOfFile)
{
    const QString svg = oriv::test::sourceRoot() + QStringLiteral("/AppFolder/data/Resources/ui/icons/svg/circle.svg");
    // The last three names have no file behind them: one has a picture suffix, one has no suffix,
    // and one is empty.
    const std::vector<std::string> names = { "small.png", "large.png", "one.ico", "missing.png", "no-suffix", "" };
    for (bool highDpi : { false, true }) {
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, highDpi);
        for (const std::string& name : names) {
            // The empty name becomes an empty QString, because path("") would yield the temporary
            // directory instead of no file at all.
            const QString file = name.empty() ? QString() : path(name.c_str());
            expectSameAsQtIcon(LazyIconEngine::FromFile(file), QIcon(file), name + (highDpi ? " high dpi" : ""));
        }
        // Drawn by Qt's SVG icon engine, which QIcon picks by the file's suffix.
        expectSameAsQtIcon(LazyIconEngine::FromFile(svg), QIcon(svg), "svg");
    }
    EXPECT_TRUE(LazyIconEngine::FromFile(QString()).isNull());
    EXPECT_FALSE(LazyIconEngine::FromFile(path("one.ico")).isNull());
}

TEST_F(LazyIconEngineTest, SeveralFilesAreAddedInTheirOrderAndLaterChangesAreQtsOwn)
{
    // The third entry differs in mode and state and gives no size, so a dropped field or a changed
    // order would show in the comparison.
    const QVector<LazyIconEngine::FileEntry> files = {
        { path("small.png"), QSize(16, 16), QIcon::Normal, QIcon::Off },
        { path("large.png"), QSize(32, 32), QIcon::Normal, QIcon::Off },
        { path("one.ico"), QSize(), QIcon::Disabled, QIcon::On },
    };
    QIcon qt;
    for (const auto& file : files)
        qt.addFile(file.fileName, file.size, file.mode, file.state);
    const QIcon lazy = LazyIconEngine::FromFiles(files);
    expectSameAsQtIcon(lazy, qt, "three files");

    // A copy changed after the fact (QIcon clones the shared engine), before and after the first drawing.
    QIcon laterLazy = LazyIconEngine::FromFile(path("small.png"));
    QIcon laterQt(path("small.png"));
    // These copies are taken before the change. Adding a file must detach the changed icon and
    // leave them with the small picture only.
    const QIcon keptLazy = laterLazy;
    const QIcon keptQt = laterQt;
    laterLazy.addFile(path("large.png"));
    laterQt.addFile(path("large.png"));
    expectSameAsQtIcon(laterLazy, laterQt, "file added to a copy");
    expectSameAsQtIcon(keptLazy, keptQt, "the copy left as it was");
    // By now laterLazy has been drawn by the comparison, so this addition meets an engine that has
    // already read its files.
    QPixmap extra(8, 8);
    extra.fill(Qt::magenta);
    laterLazy.addPixmap(extra, QIcon::Active);
    laterQt.addPixmap(extra, QIcon::Active);
    expectSameAsQtIcon(laterLazy, laterQt, "pixmap added");
}

TEST_F(LazyIconEngineTest, FilesAreReadOnlyWhenAPictureASizeOrNullnessIsAskedFor)
{
    // Each question asked of a fresh icon; each one reads the files.
    const std::vector<std::pair<std::string, std::function<void(const QIcon&)>>> questions = {
        { "pixmap", [](const QIcon& icon) { icon.pixmap(16); } },
        { "actual size", [](const QIcon& icon) { icon.actualSize(QSize(16, 16)); } },
        { "available sizes", [](const QIcon& icon) { icon.availableSizes(); } },
        { "null", [](const QIcon& icon) { icon.isNull(); } },
        { "name", [](const QIcon& icon) { icon.name(); } },
        { "paint", [](const QIcon& icon) { lazyIconTestPainted(icon, 1.0, QIcon::Normal, QIcon::Off); } },
    };
    // The icon is built anew for each question, since one answered question would leave it
    // realized for the next.
    for (const auto& question : questions) {
        SCOPED_TRACE(question.first);
        const QIcon icon = LazyIconEngine::FromFile(path("large.png"));
        // Handed around and set on a command as the window does: nothing read yet.
        QAction action(QStringLiteral("command"), nullptr);
        action.setIcon(icon);
        const QIcon copy = action.icon();
        EXPECT_FALSE(LazyIconEngine::IsRealized(copy));
        question.second(copy);
        // The question went to the copy but the original is checked: the copies share one engine,
        // so reading through one realizes both.
        EXPECT_TRUE(LazyIconEngine::IsRealized(icon));
    }
}
