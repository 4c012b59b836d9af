#pragma once

// Base of the script wrappers: a UI object seen by scripts as a list of
// named properties whose values cross as text.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QScriptValue>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace kvon::Platform::Properties {
class PropertyList;
}

namespace kvon::uiplatform::scripting {

class PropertyList : public QObject {
    Q_OBJECT

public:
    explicit PropertyList(QObject* engine);
    ~PropertyList() override;

public Q_SLOTS:
    // Property names in ascending byte order; empty when nothing is wrapped.
    virtual QVector<QString> settings();
    // The value as text, or false when there is no such property.
    virtual QVariant get(const QString& name);
    // True when the property exists, whatever it answered.
    virtual bool set(const QString& name, const QVariant& value);
    virtual bool changed(const QString& name, const QScriptValue& callback);

protected:
    void setWrappedPropertyList(std::shared_ptr<kvon::Platform::Properties::PropertyList> list);

private:
    void deliver(const QString& name, const QString& text);

    std::shared_ptr<kvon::Platform::Properties::PropertyList> m_list;
    QMap<QString, std::vector<QScriptValue>> m_callbacks;
    QPointer<QObject> m_engine;
};

} // namespace kvon::uiplatform::scripting
