#include <UIPlatform/API/scripting/Widget.h>

#include <UIPlatform/API/Widget.h>

namespace kvon::uiplatform::scripting {

Widget::Widget(QObject* engine) : UIPScriptable(engine) {}

Widget::~Widget() = default;

Widget* Widget::CreateByClassName(QScriptEngine* engine, const QString& className)
{
    if (!engine)
        return nullptr;
    const std::string name = className.toStdString();
    widget::Widget* created = widget::Widget::Create(name.c_str());
    if (!created)
        return nullptr;
    std::shared_ptr<widget::Widget> shared(created);
    auto* wrapper = new Widget(engine);
    wrapper->attach(std::move(shared));
    return wrapper;
}

} // namespace kvon::uiplatform::scripting
