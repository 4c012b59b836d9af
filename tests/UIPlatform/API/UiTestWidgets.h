#pragma once

// Small concrete UI objects for tests of the object model: a plain object,
// a line-edit input whose "value" property is its value, and a container
// with a vertical layout.

#include <UIPlatform/API/ContainerWidget.h>
#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/QtHostWidgetImpl.h>
#include <UIPlatform/API/UIObject.h>
#include <UIPlatform/API/Widget.h>

#include "common/TestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

namespace oriv::test {

class TestObject : public kvon::uiplatform::widget::UIObject {
public:
    explicit TestObject(const std::string& name = std::string()) { setName(name); }
    std::string getType() const override { return "TestObject"; }
    using UIObject::setName;
};

// An input: "value" is shown in a QLineEdit; "tooltip" goes to the tooltip.
class TestInput : public kvon::uiplatform::widget::Widget {
public:
    explicit TestInput(const std::string& name = std::string(), const std::string& initial = std::string())
        : Widget(std::make_unique<kvon::QtHostWidgetImpl>(std::make_unique<QLineEdit>()))
    {
        m_value = createProperty("value", kvon::Dom(initial), Property::ReadWrite);
        createProperty("tooltip", Property::ReadWrite);
        setName(name);
    }
    std::string getType() const override { return "TestInput"; }
    std::shared_ptr<Property> value() const override { return m_value; }
    QLineEdit* edit() const { return static_cast<QLineEdit*>(getQWidget()); }

    // What the user does: type into the edit and report it.
    bool typeText(const std::string& text)
    {
        edit()->setText(QString::fromStdString(text));
        return onWidgetValueChanged("value", kvon::Dom(text));
    }

    int pushes = 0;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override
    {
        if (name == "value") {
            ++pushes;
            edit()->setText(QString::fromStdString(value.asString()));
        } else if (!_setToolTipValue(name, value)) {
            propertyNotImplemented(name);
        }
    }

private:
    std::shared_ptr<Property> m_value;
};

class TestContainerImpl : public kvon::ContainerWidgetImpl {
public:
    TestContainerImpl()
        : m_widget(new QWidget)
    {
        new QVBoxLayout(m_widget);
    }
    ~TestContainerImpl() override { delete m_widget.data(); }
    QWidget* getQWidget() const override { return m_widget.data(); }
    QLayout* getLayout() const override { return m_widget ? m_widget->layout() : nullptr; }
    void onChildAdded(const WidgetPtr& child) override
    {
        if (child && child->getQWidget() && getLayout())
            getLayout()->addWidget(child->getQWidget());
        ContainerWidgetImpl::onChildAdded(child);
    }
    void onMarkerChanged(int marker) override { lastMarker = marker; }
    void updateUI() override { ++updates; }

    int lastMarker = -1;
    int updates = 0;

private:
    QPointer<QWidget> m_widget;
};

class TestContainer : public kvon::uiplatform::widget::ContainerWidget {
public:
    explicit TestContainer(const std::string& name = std::string())
        : ContainerWidget(std::make_unique<TestContainerImpl>())
    {
        setName(name);
    }
    std::string getType() const override { return "TestContainer"; }
    TestContainerImpl* impl() const { return static_cast<TestContainerImpl*>(getImpl()); }

    using ContainerWidget::addChild;
    using ContainerWidget::addChildren;
    using ContainerWidget::insertChild;
    using ContainerWidget::removeChild;
    using ContainerWidget::removeChildren;
};

} // namespace oriv::test
