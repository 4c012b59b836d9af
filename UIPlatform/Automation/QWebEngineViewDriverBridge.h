#pragma once

// The object the page sees as "jsBridge". It offers the page exactly the five
// calls of the walk and forwards them to the driver; the driver itself is not
// put on the channel, so the page cannot reach its other slots (deleteLater)
// or properties. If the page deletes this object, the next walk makes another.

#include <QObject>
#include <QVariant>

namespace kvon::ui {

class QWebEngineViewDriver;

class QWebEngineViewDriverBridge : public QObject {
    Q_OBJECT
public:
    explicit QWebEngineViewDriverBridge(QWebEngineViewDriver* driver) : m_driver(driver) {}

    Q_INVOKABLE void log(const QString& value);
    Q_INVOKABLE void beginElement(const QString& tagName, int index);
    Q_INVOKABLE void addProperty(const QString& key, const QVariant& value);
    Q_INVOKABLE void setGeometry(int left, int top, int width, int height);
    Q_INVOKABLE void endElement();

private:
    QWebEngineViewDriver* m_driver;
};

} // namespace kvon::ui
