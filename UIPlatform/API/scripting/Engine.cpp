#include "Engine.h"

#include <UIPlatform/API/scripting/Layout.h>
#include <UIPlatform/API/scripting/Panel.h>
#include <UIPlatform/API/scripting/Section.h>
#include <UIPlatform/API/scripting/UIApplication.h>
#include <UIPlatform/API/scripting/Widget.h>

#include <QMetaType>
#include <QScriptContext>

Q_DECLARE_METATYPE(QVector<kvon::uiplatform::scripting::Layout*>)
Q_DECLARE_METATYPE(QVector<kvon::uiplatform::scripting::Panel*>)
Q_DECLARE_METATYPE(QVector<kvon::uiplatform::scripting::Section*>)
Q_DECLARE_METATYPE(QVector<kvon::uiplatform::scripting::Widget*>)

namespace kvon {
namespace uiplatform {
namespace scripting {

namespace {

template <class T>
QScriptValue scriptingEngineToScript(QScriptEngine* engine, T* const& wrapper)
{
    if (!wrapper)
        return engine->nullValue();
    wrapper->setScriptEngine(engine);
    return engine->newQObject(wrapper, QScriptEngine::AutoOwnership, QScriptEngine::PreferExistingWrapperObject);
}

template <class T>
void scriptingEngineFromScript(const QScriptValue& value, T*& wrapper)
{
    wrapper = qobject_cast<T*>(value.toQObject());
}

template <class T>
QScriptValue scriptingEngineVectorToScript(QScriptEngine* engine, const QVector<T*>& wrappers)
{
    QScriptValue array = engine->newArray(static_cast<uint>(wrappers.size()));
    for (int i = 0; i < wrappers.size(); ++i)
        array.setProperty(static_cast<quint32>(i), scriptingEngineToScript<T>(engine, wrappers[i]));
    return array;
}

template <class T>
void scriptingEngineVectorFromScript(const QScriptValue& value, QVector<T*>& wrappers)
{
    wrappers.clear();
    const quint32 length = value.property(QStringLiteral("length")).toUInt32();
    for (quint32 i = 0; i < length; ++i) {
        const QScriptValue element = value.property(i);
        T* wrapper = qobject_cast<T*>(element.toQObject());
        if (!wrapper && element.isVariant())
            wrapper = element.toVariant().value<T*>();
        wrappers.append(wrapper);
    }
}

template <class T>
void scriptingEngineRegisterTypes(QScriptEngine& engine, const char* pointerName, const char* vectorName)
{
    // Named as the slots spell them, once per process.
    static const bool registered = [pointerName, vectorName] {
        qRegisterMetaType<T*>(pointerName);
        qRegisterMetaType<QVector<T*>>(vectorName);
        return true;
    }();
    (void)registered;
    qScriptRegisterMetaType<T*>(&engine, &scriptingEngineToScript<T>, &scriptingEngineFromScript<T>);
    qScriptRegisterMetaType<QVector<T*>>(&engine, &scriptingEngineVectorToScript<T>,
                                         &scriptingEngineVectorFromScript<T>);
}

QScriptValue scriptingEngineOwned(QScriptEngine* engine, QObject* wrapper)
{
    return engine->newQObject(wrapper, QScriptEngine::ScriptOwnership);
}

QScriptValue scriptingEngineNewPanel(QScriptContext*, QScriptEngine* engine)
{
    auto* wrapper = new Panel(engine);
    wrapper->createForEngine();
    return scriptingEngineOwned(engine, wrapper);
}

QScriptValue scriptingEngineNewSection(QScriptContext*, QScriptEngine* engine)
{
    return scriptingEngineOwned(engine, new Section(engine, true));
}

QScriptValue scriptingEngineNewWidget(QScriptContext*, QScriptEngine* engine)
{
    return scriptingEngineOwned(engine, new Widget(engine));
}

QScriptValue scriptingEngineNewLayout(QScriptContext*, QScriptEngine* engine)
{
    return scriptingEngineOwned(engine, new Layout(engine));
}

void scriptingEngineInstallConstructor(QScriptEngine& engine, const char* name, const QMetaObject* metaObject,
                                       QScriptEngine::FunctionSignature construct)
{
    const QScriptValue constructor = engine.newFunction(construct);
    engine.globalObject().setProperty(QString::fromLatin1(name), engine.newQMetaObject(metaObject, constructor),
                                      QScriptValue::KeepExistingFlags);
}

} // namespace

Engine::Engine()
    : QScriptEngine()
{
    InstallGlobals(*this);
}

void Engine::InstallGlobals(QScriptEngine& engine)
{
    auto* ui = new UIApplication(&engine);
    // Qt ownership: the engine never deletes it; it goes with the engine.
    QObject::connect(&engine, &QObject::destroyed, ui, [ui] { delete ui; });
    engine.globalObject().setProperty(QStringLiteral("ui"), engine.newQObject(ui, QScriptEngine::QtOwnership),
                                      QScriptValue::KeepExistingFlags);

    // `settings` answers a list of names; scripts see it as an array.
    qScriptRegisterSequenceMetaType<QVector<QString>>(&engine);
    scriptingEngineRegisterTypes<Panel>(engine, "Panel*", "QVector<Panel*>");
    scriptingEngineInstallConstructor(engine, "Panel", &Panel::staticMetaObject, &scriptingEngineNewPanel);
    scriptingEngineRegisterTypes<Section>(engine, "Section*", "QVector<Section*>");
    scriptingEngineInstallConstructor(engine, "Section", &Section::staticMetaObject, &scriptingEngineNewSection);
    scriptingEngineRegisterTypes<Widget>(engine, "Widget*", "QVector<Widget*>");
    scriptingEngineInstallConstructor(engine, "Widget", &Widget::staticMetaObject, &scriptingEngineNewWidget);
    scriptingEngineRegisterTypes<Layout>(engine, "Layout*", "QVector<Layout*>");
    scriptingEngineInstallConstructor(engine, "Layout", &Layout::staticMetaObject, &scriptingEngineNewLayout);
}

} // namespace scripting
} // namespace uiplatform
} // namespace kvon
