#pragma once

// Makes any ready-made Qt widget a platform widget: it can be named, placed
// in containers and carry named properties. It creates no properties itself;
// its creator (or a derived class) adds them and sets a visualizer that
// shows their values on the hosted widget.

#include <UIPlatform/API/Widget.h>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kvon {
class QtHostWidgetImpl;
}

namespace kvon {
namespace uiplatform {
namespace qt {

class QtHostWidget : public widget::Widget {
public:
    using Visualizer = std::function<void(QtHostWidget* host, const std::string& name, const kvon::Dom& value)>;

    // Owns `widget` until the host is destroyed, Qt destroys the widget with
    // its parent, or it is released.
    QtHostWidget(std::unique_ptr<QWidget> widget, const std::wstring& styleSheetFileName, const std::string& name);
    ~QtHostWidget() override;

    std::string getType() const override;
    // Null once the widget was destroyed or released.
    virtual QWidget* getHostedQWidget() const;

    using Widget::setStyleSheetFileName;
    // With the default configuration sheet.
    void setStyleSheetFileName(const std::wstring& styleSheetFileName);
    void setVisualizer(const Visualizer& visualizer);

    // The property "value", when there is one.
    std::shared_ptr<Property> value() const override;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    // Forgets the hosted widget without deleting or re-parenting it; for
    // derived classes that host a widget owned elsewhere.
    void releaseHostedQWidget();
    kvon::QtHostWidgetImpl* getImpl() const;

private:
    Visualizer m_visualizer;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
