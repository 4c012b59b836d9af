#pragma once

// Script wrapper of a layout: widgets made by class name are added to it.

#include <UIPlatform/API/scripting/UIPScriptable.h>
#include <UIPlatform/API/scripting/Widget.h>

namespace kvon::uiplatform::widget {
class Layout;
}

namespace kvon::uiplatform::scripting {

class Layout : public UIPScriptable<Layout, widget::Layout, PropertyList> {
    Q_OBJECT

public:
    explicit Layout(QObject* engine, std::shared_ptr<widget::Layout> layout = nullptr);
    ~Layout() override;

public Q_SLOTS:
    Widget* addVertically(const QString& widgetClassName);
    Widget* addHorizontally(int rowIndex, const QString& widgetClassName);
};

} // namespace kvon::uiplatform::scripting
