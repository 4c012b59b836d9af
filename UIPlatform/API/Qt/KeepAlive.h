#pragma once

// Keeps a Qt object alive when its Qt parent is destroyed: the object is
// detached from that parent first. The keeper never deletes the object;
// its owner does, after reset(). An object deleted while watched is simply
// forgotten.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace kvon {
namespace uiplatform {
namespace qt {

class KeepAlive : public QObject {
public:
    KeepAlive();
    explicit KeepAlive(QObject* object);
    KeepAlive(KeepAlive&& other);
    KeepAlive& operator=(KeepAlive&& other);
    ~KeepAlive() override;

    // Watches `object` instead (nothing when null).
    void reset(QObject* object);
    // Stops watching; the object is left alone.
    void reset();
    void swap(KeepAlive& other);

    QObject* obj() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void initObjParentDestroyed();
    void watch(QObject* object);
    void dropConnection();
    void detachFromParent();

    QPointer<QObject> m_obj;
    QMetaObject::Connection m_parentConnection;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
