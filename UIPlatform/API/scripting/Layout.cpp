#include <UIPlatform/API/scripting/Layout.h>

#include <UIPlatform/API/Layout.h>

namespace kvon::uiplatform::scripting {

Layout::Layout(QObject* engine, std::shared_ptr<widget::Layout> layout) : UIPScriptable(engine)
{
    if (layout)
        attach(std::move(layout));
}

Layout::~Layout() = default;

Widget* Layout::addVertically(const QString& widgetClassName)
{
    if (!wrapped())
        return nullptr;
    Widget* created = Widget::CreateByClassName(scriptEngine(), widgetClassName);
    if (created)
        wrapped()->addVertically(created->wrapped());
    return created;
}

Widget* Layout::addHorizontally(int rowIndex, const QString& widgetClassName)
{
    if (!wrapped())
        return nullptr;
    Widget* created = Widget::CreateByClassName(scriptEngine(), widgetClassName);
    if (created)
        wrapped()->addHorizontally(rowIndex, created->wrapped());
    return created;
}

} // namespace kvon::uiplatform::scripting
