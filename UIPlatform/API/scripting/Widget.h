#pragma once

// Script wrapper of a widget; `new Widget()` in a script wraps nothing.

#include <UIPlatform/API/scripting/UIPScriptable.h>

namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon::uiplatform::scripting {

class Widget : public UIPScriptable<Widget, widget::Widget, PropertyList> {
    Q_OBJECT

public:
    explicit Widget(QObject* engine);
    ~Widget() override;

    // A wrapper around a new widget of the registered class name, or null.
    static Widget* CreateByClassName(QScriptEngine* engine, const QString& className);
};

} // namespace kvon::uiplatform::scripting
