#include <UIPlatform/API/scripting/Section.h>

#include <UIPlatform/API/Layout.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>

namespace kvon::uiplatform::scripting {

Section::Section(QObject* engine, bool create) : UIPScriptable(engine)
{
    if (create)
        attach(std::make_shared<panel::Section>(std::string(), false, true, std::string()));
}

Section::~Section() = default;

Layout* Section::addLayout()
{
    if (!wrapped())
        return nullptr;
    auto layout = std::make_shared<widget::Layout>(std::wstring());
    auto row = std::make_shared<panel::Row>(layout, std::string(), std::wstring(), std::wstring());
    wrapped()->addRow(row);
    return new Layout(scriptEngine(), layout);
}

Widget* Section::addWidget(const QString& typeName)
{
    if (!wrapped())
        return nullptr;
    Widget* created = Widget::CreateByClassName(scriptEngine(), typeName);
    if (created)
        wrapped()->addAsRow(created->wrapped(), std::wstring());
    return created;
}

} // namespace kvon::uiplatform::scripting
