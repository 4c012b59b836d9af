#pragma once

// The common part of the script wrappers: the wrapped UI object (one share
// of it) and the engine the wrapper belongs to.

#include <UIPlatform/API/scripting/PropertyList.h>

#include <QPointer>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptable>

#include <memory>

namespace kvon::uiplatform::scripting {

template <class Wrapper, class Wrapped, class Base>
class UIPScriptable : public Base, public virtual QScriptable {
public:
    explicit UIPScriptable(QObject* engine) : Base(engine), m_engine(engine) {}

    virtual QScriptEngine* scriptEngine() const
    {
        if (auto* engine = qobject_cast<QScriptEngine*>(m_engine.data()))
            return engine;
        return engine_();
    }
    virtual QScriptContext* scriptContext() const
    {
        QScriptEngine* engine = scriptEngine();
        return engine ? engine->currentContext() : nullptr;
    }
    virtual void setScriptEngine(QObject* engine) { m_engine = engine; }

    void attach(std::shared_ptr<Wrapped> object)
    {
        m_wrapped = object;
        this->setWrappedPropertyList(std::move(object));
    }
    const std::shared_ptr<Wrapped>& wrapped() const { return m_wrapped; }

private:
    QScriptEngine* engine_() const { return QScriptable::engine(); }

    std::shared_ptr<Wrapped> m_wrapped;
    QPointer<QObject> m_engine;
};

} // namespace kvon::uiplatform::scripting
