/*
 * Checks that the pictures the application ships can be seen, by decoding them and judging their
 * pixels. The paths come from the .qrc lists, a scan of the resource folder and the url() entries
 * of the style sheets. One function does the judging: it returns an empty string for a drawing and
 * a reason otherwise, so a failed comparison prints the reason. Paths starting with ":" resolve
 * only once the libraries that hold the sets are loaded. Further tests try the judging on
 * hand-made images and run the build's drawing tool as a separate process on a small set.
 */
#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileQWidget.h>
#include <Studio/StudioApp.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

QDir resourceImagesRoot()
{
    return QDir(oriv::test::sourceRoot());
}

// The resource paths a .qrc lists (":" + prefix + file).
QStringList resourceImagesOfQrc(const QString& qrc)
{
    QFile file(qrc);
    // A file that cannot be opened gives an empty list; the caller checks for that, as its loop
    // would otherwise pass without a look at an image.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    QString prefix;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            // With prefix "/" and file "Icons/a.png" the result is ":/Icons/a.png"; a prefix "/x"
            // or none at all gets its slash here.
            if (!prefix.endsWith(QLatin1Char('/')))
                prefix += QLatin1Char('/');
        } else if (xml.name() == QLatin1String("file")) {
            paths << QLatin1Char(':') + prefix + xml.readElementText().trimmed();
        }
    }
    return paths;
}

// Why an image would show as nothing: empty when it shows something. A blank
// box (the middle of the image one opaque colour) counts as nothing.
QString resourceImagesBlankness(const QImage& read)
{
    if (read.isNull())
        return QStringLiteral("unreadable");
    const QImage img = read.convertToFormat(QImage::Format_ARGB32);
    auto pixel = [&img](int x, int y) {
        const QRgb p = img.pixel(x, y);
        // Transparent pixels may still carry different colours; they count as one value, 0.
        return qAlpha(p) == 0 ? QRgb(0) : p;
    };
    QSet<QRgb> all;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            all.insert(pixel(x, y));
    if (all.size() == 1)
        return all.contains(0) ? QStringLiteral("fully transparent") : QStringLiteral("one colour");
    // A margin of a sixth, rounded up, leaves out a border: at 16 pixels (16 + 5) / 6 = 3, so
    // columns 3 to 12 are the middle; at 32 it is 6, so 6 to 25. An image two pixels wide has no
    // middle and passes unless it is a single colour.
    const int dx = (img.width() + 5) / 6;
    const int dy = (img.height() + 5) / 6;
    QSet<QRgb> middle;
    for (int y = dy; y < img.height() - dy; ++y)
        for (int x = dx; x < img.width() - dx; ++x)
            middle.insert(pixel(x, y));
    // Only an opaque middle counts as blank; a see-through one belongs to a frame, which is a
    // drawing.
    if (middle.size() == 1 && qAlpha(*middle.begin()) == 255)
        return QStringLiteral("a blank box");
    return QString();
}

TEST(ResourceImagesTest, EveryImageTheSetsListShowsSomething)
{
    oriv::test::app();
    // Referencing the studio keeps it, the framework and the UI components
    // loaded; loading registers their sets.
    EXPECT_NE(StudioApp::staticMetaObject.className(), nullptr);

    const QDir root = resourceImagesRoot();
    int seen = 0;
    for (const char* qrc : {"Studio/Resources/Studio.qrc", "Framework/Resources/Framework.qrc",
                            "Platform/ui/Oriv_UiComponents/Resources/UiComponents.qrc"}) {
        SCOPED_TRACE(qrc);
        const QStringList paths = resourceImagesOfQrc(root.filePath(QLatin1String(qrc)));
        EXPECT_FALSE(paths.isEmpty());
        for (const QString& path : paths) {
            ++seen;
            QImageReader reader(path);
            const QImage img = reader.read();
            EXPECT_EQ(resourceImagesBlankness(img), QString())
                << path.toStdString() << " " << reader.errorString().toStdString();
        }
    }
    // Guards against passing on lists that parse to next to nothing.
    EXPECT_GT(seen, 300);

    // The pictures shipped in the application folder's resources, too.
    for (QDirIterator it(root.filePath(QStringLiteral("AppFolder/data/Resources")), {"*.png", "*.gif", "*.svg"},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        EXPECT_EQ(resourceImagesBlankness(QImageReader(path).read()), QString()) << path.toStdString();
    }
}

QString resourceImagesShippedSheet(const char* name)
{
    QFile file(resourceImagesRoot().filePath(QStringLiteral("AppFolder/data/Resources/ui/styles/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The images the shipped style sheets take from the resource sets.
TEST(ResourceImagesTest, TheImagesOfTheShippedStyleSheetsShowSomething)
{
    oriv::test::app();
    EXPECT_NE(StudioApp::staticMetaObject.className(), nullptr);
    const QDir styles(resourceImagesRoot().filePath(QStringLiteral("AppFolder/data/Resources/ui/styles")));
    // Captures from ":/" up to a quote or the closing bracket: url(":/a/b.png") gives :/a/b.png.
    // Plain file paths such as url(a/b.png) do not match.
    const QRegularExpression url(QStringLiteral("url\\(\\s*[\"']?(:/[^\"')]+)"));
    int seen = 0;
    for (QDirIterator it(styles.path(), {"*.qss"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = url.globalMatch(text); m.hasNext(); ++seen) {
            const QString path = m.next().captured(1);
            EXPECT_EQ(resourceImagesBlankness(QImageReader(path).read()), QString())
                << it.filePath().toStdString() << ": " << path.toStdString();
        }
    }
    EXPECT_GE(seen, 3);
}

// Open, Duplicate and Delete on a model tile look different.
TEST(ResourceImagesTest, TheModelTileCommandsHaveTheirOwnIcons)
{
    oriv::test::app();
    kvon::ModelTileQWidget tile;
    tile.setStyleSheet(resourceImagesShippedSheet("home/ModelTile.qss"));
    const kvon::ModelTileQWidget::Form& f = tile.form();
    QList<QImage> icons;
    for (QPushButton* button :
         {f.m_modelTileOpenModelButton, f.m_modelTileDuplicateModelButton, f.m_modelTileDeleteModelButton}) {
        // A style sheet takes effect when the widget is polished, normally at its first show; this
        // tile is never shown.
        button->ensurePolished();
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_FALSE(button->icon().isNull());
        const QImage img = button->icon().pixmap(button->iconSize()).toImage();
        EXPECT_EQ(resourceImagesBlankness(img), QString());
        // Each icon is held against the ones before it, which covers all three pairs.
        for (const QImage& other : icons)
            EXPECT_NE(img, other);
        icons << img;
    }
}

TEST(ResourceImagesTest, BlanknessTellsABoxFromADrawing)
{
    QImage box(16, 16, QImage::Format_ARGB32);
    box.fill(Qt::transparent);
    // Pixels 1 and 14 form the outline, 2 to 13 the fill. The examined middle, 3 to 12, lies
    // within the fill and has one opaque colour, though the whole image has three values.
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            box.setPixel(x, y, (x == 1 || y == 1 || x == 14 || y == 14) ? qRgb(90, 60, 60) : qRgb(200, 120, 120));
    EXPECT_EQ(resourceImagesBlankness(box), QStringLiteral("a blank box"));

    QImage clear(16, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(resourceImagesBlankness(clear), QStringLiteral("fully transparent"));

    // A hollow frame (a selection rectangle) is a drawing.
    QImage frame = clear;
    // The sides lie at 2 and 13, just outside the middle of 3 to 12, which is therefore wholly
    // transparent: one value, but not opaque.
    for (int i = 2; i < 14; ++i) {
        frame.setPixel(i, 2, qRgb(240, 240, 240));
        frame.setPixel(i, 13, qRgb(240, 240, 240));
        frame.setPixel(2, i, qRgb(240, 240, 240));
        frame.setPixel(13, i, qRgb(240, 240, 240));
    }
    EXPECT_EQ(resourceImagesBlankness(frame), QString());
}

// The build's drawing tool stops on a listed file without a table row, so a new
// image cannot slip in as nothing.
TEST(ResourceImagesTest, TheDrawingToolNeedsARowForEveryFile)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/oriv_render_resource_images");
    ASSERT_TRUE(QFileInfo::exists(tool)) << tool.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir work(dir.path());
    // The return type stays void because ASSERT_TRUE returns without a value; a failure ends only
    // this lambda.
    auto write = [&work](const char* name, const QByteArray& text) {
        QFile f(work.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    work.mkpath(QStringLiteral("set"));
    write("set/Set.qrc", "<RCC><qresource prefix=\"/\"><file>Icons/open_32.png</file>"
                         "<file>Icons/road_32.png</file><file>Icons/tool.ico</file></qresource></RCC>");
    // No row for Icons/tool.ico, the third file of the set: the first run has to stop on it and
    // name it.
    write("table.tsv", "# test\nset/Icons/open_32.png\tdocument-open\nset/Icons/road_32.png\tglyph:Rd\n");

    // Starts a new process each time, which reads the table from disk; close the file before a
    // call so buffered rows are written.
    auto run = [&]() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Matters in AddressSanitizer builds: a leak report at exit would make the exit code
        // non-zero and spoil the checks on it.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.start(tool, {"--root", work.path(), "--table", work.filePath("table.tsv"), "--theme",
                       "/usr/share/icons/breeze-dark", "--theme", "/usr/share/icons/breeze", "--qrc",
                       work.filePath("set/Set.qrc"), "--out", work.filePath("out")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    auto [code, err] = run();
    EXPECT_NE(code, 0);
    EXPECT_TRUE(err.contains(QLatin1String("set/Icons/tool.ico"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work.filePath("out/Set.qrc")));

    QFile table(work.filePath("table.tsv"));
    // The row is there now but names an icon the theme lacks, so the complaint has to be about the
    // icon and not the missing row.
    ASSERT_TRUE(table.open(QIODevice::Append));
    table.write("set/Icons/tool.ico\tnot-an-icon-of-the-theme\n");
    table.close();
    std::tie(code, err) = run();
    EXPECT_NE(code, 0);
    EXPECT_TRUE(err.contains(QLatin1String("not-an-icon-of-the-theme"))) << err.toStdString();

    // WriteOnly without Append empties the file first, so the bad row is gone and the table holds
    // three new ones.
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("set/Icons/open_32.png\tdocument-open\nset/Icons/road_32.png\tglyph:Rd\nset/Icons/tool.ico\tconfigure\n");
    table.close();
    std::tie(code, err) = run();
    EXPECT_EQ(code, 0) << err.toStdString();
    for (const char* name : {"out/Icons/open_32.png", "out/Icons/road_32.png", "out/Icons/tool.ico"}) {
        QImageReader reader(work.filePath(QLatin1String(name)));
        const QImage img = reader.read();
        EXPECT_EQ(resourceImagesBlankness(img), QString()) << name;
        // The size follows the name: "_32" means 32 pixels, and tool.ico, without it, is expected
        // at 16.
        EXPECT_EQ(img.width(), QByteArray(name).contains("_32") ? 32 : 16) << name;
    }
    EXPECT_TRUE(QFileInfo::exists(work.filePath("out/Set.qrc")));
}

} // namespace
