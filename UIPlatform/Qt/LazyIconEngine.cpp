#include <UIPlatform/Qt/LazyIconEngine.h>

#include <QPixmap>

#include <utility>

namespace kvon {

namespace {

// Qt offers no call that gives the engine inside a QIcon, and handing calls on
// through QIcon's own functions would apply its device-pixel-ratio handling a
// second time. Its private data starts with the engine pointer; that is checked
// once with an engine of known address, and where it does not hold, icons are
// made by Qt at once as before.
QIconEngine* lazyIconEngineInside(QIcon& icon)
{
    QIcon::DataPtr& d = icon.data_ptr();
    return d ? *reinterpret_cast<QIconEngine**>(d) : nullptr;
}

class LazyIconProbeEngine : public QIconEngine {
public:
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    QIconEngine* clone() const override { return new LazyIconProbeEngine; }
};

bool lazyIconEngineReachable()
{
    static const bool reachable = [] {
        auto* probe = new LazyIconProbeEngine;
        QIcon icon(probe);
        return lazyIconEngineInside(icon) == probe;
    }();
    return reachable;
}

} // namespace

QIcon LazyIconEngine::FromFile(const QString& fileName)
{
    return FromFiles({ FileEntry{ fileName, QSize(), QIcon::Normal, QIcon::Off } });
}

QIcon LazyIconEngine::FromFiles(const QVector<FileEntry>& files)
{
    QVector<FileEntry> named;
    for (const FileEntry& file : files)
        if (!file.fileName.isEmpty())
            named.append(file);
    // QIcon ignores an empty name: no file named, no engine.
    if (named.isEmpty())
        return QIcon();
    if (!lazyIconEngineReachable()) {
        QIcon icon;
        for (const FileEntry& file : named)
            icon.addFile(file.fileName, file.size, file.mode, file.state);
        return icon;
    }
    return QIcon(new LazyIconEngine(std::move(named)));
}

bool LazyIconEngine::IsRealized(const QIcon& icon)
{
    QIcon copy(icon);
    if (!lazyIconEngineReachable())
        return true;
    const auto* lazy = dynamic_cast<const LazyIconEngine*>(lazyIconEngineInside(copy));
    return !lazy || lazy->m_realized;
}

LazyIconEngine::LazyIconEngine(QVector<FileEntry> files)
    : m_files(std::move(files))
{
}

LazyIconEngine::~LazyIconEngine() = default;

QIconEngine* LazyIconEngine::realized() const
{
    if (!m_realized) {
        m_realized = true;
        for (const FileEntry& file : m_files)
            m_icon.addFile(file.fileName, file.size, file.mode, file.state);
        m_engine = lazyIconEngineInside(m_icon);
    }
    return m_engine;
}

void LazyIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    if (QIconEngine* engine = realized())
        engine->paint(painter, rect, mode, state);
}

QSize LazyIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QIconEngine* engine = realized();
    return engine ? engine->actualSize(size, mode, state) : QSize();
}

QPixmap LazyIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QIconEngine* engine = realized();
    return engine ? engine->pixmap(size, mode, state) : QPixmap();
}

void LazyIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state)
{
    if (QIconEngine* engine = realized()) {
        engine->addPixmap(pixmap, mode, state);
        return;
    }
    m_icon.addPixmap(pixmap, mode, state);
    m_engine = lazyIconEngineInside(m_icon);
}

void LazyIconEngine::addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    if (QIconEngine* engine = realized()) {
        engine->addFile(fileName, size, mode, state);
        return;
    }
    m_icon.addFile(fileName, size, mode, state);
    m_engine = lazyIconEngineInside(m_icon);
}

QString LazyIconEngine::key() const
{
    QIconEngine* engine = realized();
    return engine ? engine->key() : QIconEngine::key();
}

QIconEngine* LazyIconEngine::clone() const
{
    // A copy about to be changed: still lazy if nothing was read yet.
    if (!m_realized)
        return new LazyIconEngine(m_files);
    if (m_engine)
        return m_engine->clone();
    return new LazyIconEngine({});
}

bool LazyIconEngine::read(QDataStream& in)
{
    QIconEngine* engine = realized();
    return engine && engine->read(in);
}

bool LazyIconEngine::write(QDataStream& out) const
{
    QIconEngine* engine = realized();
    return engine && engine->write(out);
}

void LazyIconEngine::virtual_hook(int id, void* data)
{
    if (QIconEngine* engine = realized()) {
        engine->virtual_hook(id, data);
        return;
    }
    if (id == QIconEngine::IsNullHook) {
        *reinterpret_cast<bool*>(data) = true;
        return;
    }
    QIconEngine::virtual_hook(id, data);
}

} // namespace kvon
