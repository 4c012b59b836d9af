// Renders the images of one Qt resource set into the build tree.
//
//   RenderResourceImages --root SRC --table TABLE --theme DIR [--theme DIR...]
//                        --qrc SET.qrc --out DIR
//
// Every file the .qrc lists must have a row in the table (repository path,
// then what to draw): a theme icon name, "glyph:TEXT" (the text on a coloured
// ground) or "keep" (the repository's own drawing, copied). A theme icon
// listed as an .svg file is the theme's own drawing, copied. The files and a
// copy of the .qrc are written under DIR, where rcc compiles them.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

namespace {

struct Options {
    QString root;
    QString table;
    QStringList themes;
    QString qrc;
    QString out;
};

int fail(const QString& message)
{
    std::fprintf(stderr, "RenderResourceImages: %s\n", qPrintable(message));
    return 1;
}

// Size from the file name as the UI expects it: "..._32x32", "..._16", "..._32_on";
// preview pictures, branding and dialog pictures are larger; otherwise 16.
QSize imageSize(const QString& rel)
{
    static const QHash<QString, QSize> branding = {
        {QStringLiteral("splash_screen.png"), QSize(480, 300)},
        {QStringLiteral("about_box_image.png"), QSize(400, 250)},
        {QStringLiteral("terrovan_360.png"), QSize(200, 60)},
    };
    const QFileInfo info(rel);
    if (rel.startsWith(QLatin1String("Pictures/")))
        return QSize(160, 100);
    // The sign-in page's background fills its 987 x 720 form.
    if (info.fileName() == QLatin1String("background.png"))
        return QSize(987, 720);
    // The 3-D mouse dialog shows its motion filter pictures large.
    if (rel.startsWith(QLatin1String("Images/3DC_")))
        return QSize(48, 48);
    if (rel.startsWith(QLatin1String("Branding/")))
        return branding.value(info.fileName(), QSize(160, 100));
    const QString stem = info.completeBaseName();
    QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+)x(\\d+)$")).match(stem);
    if (m.hasMatch())
        return QSize(m.captured(1).toInt(), m.captured(2).toInt());
    m = QRegularExpression(QStringLiteral("[_-](\\d+)(?:_[a-z]+)?$")).match(stem);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 8 && n <= 256)
            return QSize(n, n);
    }
    return QSize(16, 16);
}

// A steady colour per name, dark enough for white text.
QColor groundColour(const QString& name)
{
    const QByteArray h = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    return QColor::fromHsvF(static_cast<unsigned char>(h[0]) / 255.0, 0.55, 0.62);
}

// The icon file of a theme icon name nearest in size; themes in order of
// inheritance. A name may carry its context ("places/folder").
QString findIcon(const QStringList& themes, const QString& name, int size)
{
    static const QStringList contexts = {
        QStringLiteral("actions"), QStringLiteral("places"), QStringLiteral("status"),
        QStringLiteral("devices"), QStringLiteral("mimetypes"), QStringLiteral("apps"),
        QStringLiteral("categories"), QStringLiteral("emblems"), QStringLiteral("preferences"),
        QStringLiteral("applets"), QStringLiteral("animations")};
    QStringList wanted = contexts;
    QString icon = name;
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash > 0) {
        wanted = QStringList{name.left(slash)};
        icon = name.mid(slash + 1);
    }
    for (const QString& theme : themes) {
        for (const QString& context : wanted) {
            QDir dir(theme + QLatin1Char('/') + context);
            QList<int> sizes;
            for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                bool ok = false;
                const int s = entry.toInt(&ok);
                if (ok)
                    sizes << s;
            }
            // Exact size first, then the next larger, then the larger of the smaller.
            std::sort(sizes.begin(), sizes.end(), [size](int a, int b) {
                auto rank = [size](int s) { return s >= size ? s - size : 10000 + (size - s); };
                return rank(a) < rank(b);
            });
            for (int s : sizes) {
                const QString file = dir.filePath(QString::number(s) + QLatin1Char('/') + icon + QLatin1String(".svg"));
                if (QFileInfo(file).exists())  // follows links; a dangling one falls through
                    return file;
            }
        }
    }
    return QString();
}

QImage drawIcon(const QString& svgFile, const QSize& size, const QString& rel, QString* error)
{
    QSvgRenderer svg(svgFile);
    if (!svg.isValid()) {
        *error = QStringLiteral("cannot read %1").arg(svgFile);
        return QImage();
    }
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF box(QPointF(0, 0), QSizeF(size));
    if (size.width() != size.height()) {
        // A picture: the icon on a ground of its own, so the picture is not mostly empty.
        p.fillRect(box, groundColour(rel).darker(170));
        const qreal side = std::min(size.width(), size.height()) * 0.6;
        box = QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    }
    svg.render(&p, box);
    return img;
}

QImage drawGlyph(const QString& text, const QSize& size, const QString& rel)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::max(1.5, std::min(size.width(), size.height()) / 6.0);
    const QColor ground = groundColour(rel);
    p.setPen(QPen(ground.darker(150), 1));
    p.setBrush(ground);
    p.drawRoundedRect(box, radius, radius);

    // The largest bold font whose text fits inside a margin of an eighth.
    const QRectF room = box.adjusted(size.width() / 8.0, size.height() / 8.0, -size.width() / 8.0,
                                     -size.height() / 8.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    int px = std::max(6, static_cast<int>(room.height()));
    for (; px > 6; --px) {
        font.setPixelSize(px);
        const QRectF r = QFontMetricsF(font).boundingRect(text);
        if (r.width() <= room.width() && QFontMetricsF(font).capHeight() <= room.height())
            break;
    }
    font.setPixelSize(px);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
    return img;
}

bool readTable(const QString& path, QHash<QString, QString>* table, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    int lineNo = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (cols.size() != 2) {
            *error = QStringLiteral("%1:%2: expected a path and a source separated by tabs").arg(path).arg(lineNo);
            return false;
        }
        table->insert(cols[0].trimmed(), cols[1].trimmed());
    }
    return true;
}

QStringList readQrc(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    QStringList files;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("file"))
            files << xml.readElementText().trimmed();
    }
    if (xml.hasError())
        *error = QStringLiteral("%1: %2").arg(path, xml.errorString());
    return files;
}

bool writeImage(const QImage& img, const QString& target, QString* error)
{
    const QString suffix = QFileInfo(target).suffix().toLower();
    const char* format = suffix == QLatin1String("ico") ? "ICO" : suffix == QLatin1String("png") ? "PNG" : nullptr;
    if (!format) {
        *error = QStringLiteral("%1: only PNG and ICO are drawn; mark other files \"keep\"").arg(target);
        return false;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!img.convertToFormat(QImage::Format_ARGB32).save(target, format)) {
        *error = QStringLiteral("cannot write %1").arg(target);
        return false;
    }
    return true;
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
        return false;
    }
    return true;
}

int run(const Options& opt)
{
    QString error;
    QHash<QString, QString> table;
    if (!readTable(opt.table, &table, &error))
        return fail(error);
    const QStringList files = readQrc(opt.qrc, &error);
    if (!error.isEmpty())
        return fail(error);

    const QDir root(opt.root);
    const QFileInfo qrcInfo(opt.qrc);
    const QString setDir = root.relativeFilePath(qrcInfo.absolutePath());
    QStringList problems;
    for (const QString& rel : files) {
        const QString key = setDir + QLatin1Char('/') + rel;
        const QString target = opt.out + QLatin1Char('/') + rel;
        const auto it = table.constFind(key);
        if (it == table.constEnd()) {
            problems << QStringLiteral("%1: not in %2").arg(key, opt.table);
            continue;
        }
        const QString source = it.value();
        const QSize size = imageSize(rel);
        bool ok = true;
        if (source == QLatin1String("keep")) {
            ok = copyFile(qrcInfo.absolutePath() + QLatin1Char('/') + rel, target, &error);
        } else if (source.startsWith(QLatin1String("glyph:"))) {
            ok = writeImage(drawGlyph(source.mid(6), size, rel), target, &error);
        } else {
            const QString svg = findIcon(opt.themes, source, std::max(size.width(), size.height()));
            if (svg.isEmpty()) {
                error = QStringLiteral("%1: no theme icon \"%2\"").arg(key, source);
                ok = false;
            } else if (QFileInfo(target).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
                // An icon loaded as a drawing keeps the theme's own scalable file.
                ok = copyFile(svg, target, &error);
            } else {
                const QImage img = drawIcon(svg, size, rel, &error);
                ok = !img.isNull() && writeImage(img, target, &error);
            }
        }
        if (!ok)
            problems << error;
    }
    if (!problems.isEmpty())
        return fail(problems.join(QLatin1Char('\n')));
    if (!copyFile(opt.qrc, opt.out + QLatin1Char('/') + qrcInfo.fileName(), &error))
        return fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Text needs a GUI application; no display is needed to draw into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Options opt;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--root"))
            opt.root = value;
        else if (key == QLatin1String("--table"))
            opt.table = value;
        else if (key == QLatin1String("--theme"))
            opt.themes << value;
        else if (key == QLatin1String("--qrc"))
            opt.qrc = value;
        else if (key == QLatin1String("--out"))
            opt.out = value;
        else
            return fail(QStringLiteral("unknown option %1").arg(key));
    }
    if (opt.root.isEmpty() || opt.table.isEmpty() || opt.themes.isEmpty() || opt.qrc.isEmpty() || opt.out.isEmpty())
        return fail(QStringLiteral("usage: --root DIR --table FILE --theme DIR... --qrc FILE --out DIR"));
    return run(opt);
}
