#include <UIPlatform/API/scripting/PropertyList.h>

#include <Oriv_Platform/Properties/PropertyList.h>

#include <QScriptEngine>

namespace kvon::uiplatform::scripting {

namespace {

QString scriptingPropertyText(const kvon::Dom& value)
{
    return QString::fromStdString(value.asString(std::string()));
}

} // namespace

PropertyList::PropertyList(QObject* engine) : QObject(nullptr), m_engine(engine) {}

PropertyList::~PropertyList() = default;

void PropertyList::setWrappedPropertyList(std::shared_ptr<kvon::Platform::Properties::PropertyList> list)
{
    m_list = std::move(list);
}

QVector<QString> PropertyList::settings()
{
    QVector<QString> names;
    if (!m_list)
        return names;
    for (const auto& entry : m_list->getProperties())
        names.append(QString::fromStdString(entry.first));
    return names;
}

QVariant PropertyList::get(const QString& name)
{
    const auto property = m_list ? m_list->getProperty(name.toStdString()) : nullptr;
    if (!property)
        return QVariant(false);
    return QVariant(scriptingPropertyText(property->getValue()));
}

bool PropertyList::set(const QString& name, const QVariant& value)
{
    const auto property = m_list ? m_list->getProperty(name.toStdString()) : nullptr;
    if (!property)
        return false;
    property->setValue(kvon::Dom(value.toString().toStdString()));
    return true;
}

bool PropertyList::changed(const QString& name, const QScriptValue& callback)
{
    if (callback.isNull() || !callback.isFunction())
        return false;
    const auto property = m_list ? m_list->getProperty(name.toStdString()) : nullptr;
    if (!property)
        return false;
    if (!m_callbacks.contains(name)) {
        m_callbacks.insert(name, {});
        // Stays bound after this wrapper is gone; the guard makes it idle then.
        QPointer<PropertyList> self(this);
        property->bindChanged(this, [self, name](const kvon::Platform::Properties::Property*, const kvon::Dom& value) {
            if (self)
                self->deliver(name, scriptingPropertyText(value));
        });
    }
    m_callbacks[name].push_back(callback);
    return true;
}

void PropertyList::deliver(const QString& name, const QString& text)
{
    auto* engine = qobject_cast<QScriptEngine*>(m_engine.data());
    if (!engine)
        return;
    // Callbacks registered during delivery wait for the next change.
    const std::vector<QScriptValue> callbacks = m_callbacks.value(name);
    for (QScriptValue callback : callbacks) {
        if (callback.isNull())
            continue;
        callback.call(engine->globalObject(), QScriptValueList() << QScriptValue(text));
        if (engine->hasUncaughtException())
            engine->clearExceptions();
    }
}

} // namespace kvon::uiplatform::scripting
