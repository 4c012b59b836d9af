#include <UIPlatform/API/impl/Stack/StackContext.h>

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/Qt/QtDockChildLayout.h>

#include <QWidget>

namespace kvon {

StackContext::StackContext(uiplatform::service::UIPlatformFeature* feature,
                           std::shared_ptr<uiplatform::widget::Widget> root)
    : UIContext(feature)
{
    if (root)
        if (QWidget* widget = root->getQWidget(); widget && !widget->layout())
            new QtDockChildLayout(widget);
    uiplatform::stack::Stack::Initialize(std::move(root), this);
}

StackContext::~StackContext()
{
    uiplatform::stack::Stack::Shutdown();
}

} // namespace kvon
