#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QSize>
#include <QString>
#include <QVector>

namespace kvon {

// An icon whose picture files are read the first time anything asks for a
// picture, a size, the available sizes or whether it is null. Then it makes
// Qt's own icon with the same addFile calls in the same order and hands every
// call on to that icon's engine, so what is drawn is Qt's own at every size,
// mode, state and device pixel ratio. The window's menu commands have dozens
// of pictures that start-up never draws; QIcon decodes each one at once.
class LazyIconEngine : public QIconEngine {
public:
    struct FileEntry {
        QString fileName;
        QSize size;
        QIcon::Mode mode = QIcon::Normal;
        QIcon::State state = QIcon::Off;
    };

    // What QIcon(fileName) gives, decoded on first use. An empty name gives
    // the null icon, as QIcon does; where the engine inside a QIcon cannot be
    // reached on this Qt, Qt's icon made at once.
    static QIcon FromFile(const QString& fileName);
    static QIcon FromFiles(const QVector<FileEntry>& files);

    // Whether the pictures were read (for tests).
    static bool IsRealized(const QIcon& icon);

    explicit LazyIconEngine(QVector<FileEntry> files);
    ~LazyIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool read(QDataStream& in) override;
    bool write(QDataStream& out) const override;
    void virtual_hook(int id, void* data) override;

private:
    // Qt's own engine, made on the first call that needs it; null when the
    // files gave no icon (an empty list or empty names), as QIcon has none then.
    QIconEngine* realized() const;

    QVector<FileEntry> m_files;
    mutable QIcon m_icon;
    mutable QIconEngine* m_engine = nullptr;
    mutable bool m_realized = false;
};

} // namespace kvon
