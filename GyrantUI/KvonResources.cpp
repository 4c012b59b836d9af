#include <GyrantUI/KvonResources.h>

#include <GyrantUI/GyrantOriv/Core/NavigationImages.h>
#include <GyrantUI/GyrantOriv/Core/ResourceNames.h>

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QResource>
#include <QWidget>

namespace kvon {

namespace {

const char* const resourceTooltipKeys[] = {"#NADRIX",           "#FULLNAVWHEEL", "#MINIFULLNAVWHEEL",
                                           "#MINIVIEWOBJECT",   "#MINITOURBUILDING", "#VIEWOBJECT",
                                           "#TOURBUILDING",     "#2DWHEEL"};

} // namespace

KvonResources::KvonResources(const QString& localeName) : m_locale(localeName)
{
    LoadCursors();
    m_translationData = ReadResource(QStringLiteral(":/Gyrant/Strings/Gyrant.qm"));
    if (m_translationData.isEmpty() ||
        !m_translator.load(reinterpret_cast<const uchar*>(m_translationData.constData()),
                           m_translationData.size()))
        m_translationData.clear();
}

KvonResources::~KvonResources() = default;

QByteArray KvonResources::ReadResource(const QString& path) const
{
    const QResource resource(path, m_locale);
    if (!resource.isValid())
        return QByteArray();
    return resource.uncompressedData();
}

void KvonResources::LoadCursors()
{
    m_cursors[0] = QCursor(Qt::BlankCursor);
    for (int id = 1; id < 25; ++id) {
        const QString path = QStringLiteral(":/Gyrant/Cursors/") + QLatin1String(Gyrant::GetCursorName(id)) +
                             QStringLiteral(".png");
        QPixmap pixmap;
        // Without a shipped picture the cursor is drawn by our own code.
        if (!pixmap.loadFromData(ReadResource(path), "PNG"))
            pixmap = QPixmap::fromImage(Gyrant::DrawNavigationCursor(id));
        if (pixmap.isNull())
            continue;
        const int32_t* hotSpot = Gyrant::GetCursorHotSpot(id);
        m_cursors[id] = QCursor(pixmap, hotSpot[0], hotSpot[1]);
    }
}

bool KvonResources::SetCursorIcon(QWidget* widget, Gyrant::CursorID id)
{
    if (!widget)
        return false;
    if (id >= 0 && id < 25) {
        widget->setCursor(m_cursors[id]);
        return true;
    }
    if (id == Gyrant::CursorArrow) {
        widget->setCursor(Qt::ArrowCursor);
        return true;
    }
    return false;
}

QList<QImage> KvonResources::AcquireImages(Gyrant::TextureID id)
{
    QList<QImage> images;
    const char* name = Gyrant::GetTextureName(id);
    if (!name)
        return images;
    QString path = QStringLiteral(":/Gyrant/Textures/") + QLatin1String(name);
    const bool levels = path.endsWith(QLatin1Char('@'));
    if (levels)
        path.chop(1);
    const QString levelPrefix = path + QLatin1Char('_');
    path += QStringLiteral(".png");

    QImage image;
    if (!image.loadFromData(ReadResource(path), "PNG")) {
        KVON_LOG(Log::Debug, "KvonResources::AcquireImages : FAILED to load image = " << path);
        return images;
    }
    images.append(image);
    if (levels) {
        for (int width = image.width() / 2; width >= 1; width /= 2) {
            QImage level;
            if (!level.loadFromData(ReadResource(levelPrefix + QString::number(width) + QStringLiteral(".png")),
                                    "PNG"))
                break;
            images.append(level);
        }
    }
    return images;
}

std::wstring KvonResources::LoadStringResource(int id)
{
    if (id >= 97 && id <= 104) {
        const QString key = QLatin1String(resourceTooltipKeys[id - 97]);
        const QByteArray lookup = key.mid(1).toLatin1() + ":TEXT";
        if (QCoreApplication::translate("GyrantTooltips", lookup.constData()) != QLatin1String(lookup))
            return key.toStdWString();
    }
    const char* key = Gyrant::GetStringKey(id);
    if (!key)
        return std::wstring();
    QString text = QCoreApplication::translate("Gyrant", key);
    if (!m_translator.isEmpty() && text == QLatin1String(key)) {
        text = m_translator.translate("Gyrant", key);
        if (text.isEmpty())
            text = QLatin1String(key);
    }
    return text.toStdWString();
}

} // namespace kvon
