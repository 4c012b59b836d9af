#pragma once

// Shared by the stack tests: a shown root window with a layout, the stack
// made over it, and stackable panels with some height.

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Qt/StackHoverAreaQWidget.h>
#include <UIPlatform/API/Qt/StackQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include "../../PanelTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace oriv::test::stack {

using kvon::uiplatform::panel::Panel;
using kvon::uiplatform::stack::Stack;

// A shown main-window stand-in with a horizontal layout (the stack docks to
// its side), as the root widget a stack is made over; `host` is its widget.
inline std::shared_ptr<kvon::uiplatform::qt::QtHostWidget> makeShownStackRoot(QWidget*& host)
{
    host = new QWidget;
    host->setObjectName(QStringLiteral("StackTestRoot"));
    host->setGeometry(40, 40, 900, 700);
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QWidget(host), 1);
    auto root = std::make_shared<kvon::uiplatform::qt::QtHostWidget>(std::unique_ptr<QWidget>(host),
                                                                     std::wstring(), "root");
    host->show();
    return root;
}

class StackFixture : public oriv::test::panels::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        root = makeShownStackRoot(host);
    }
    void TearDown() override
    {
        Stack::Shutdown();
        panels.clear();
        root.reset();
        PanelTest::TearDown();
    }

    Stack* makeStack()
    {
        using namespace kvon::uiplatform::service;
        Stack::Initialize(root, context.get());
        Stack* stack = Stack::Instance();
        // As the application runs it: the model screen, the stack enabled.
        UIPlatform::Instance().setUIState(std::make_shared<ModelUIState>());
        stack->setEnabled(true);
        QApplication::processEvents();
        return stack;
    }

    kvon::StackQWidget* column() const
    {
        return qobject_cast<kvon::StackQWidget*>(Stack::Instance()->getQWidget());
    }

    // A stackable, visible panel 120 pixels tall with the given sort key.
    Panel* makeStackablePanel(const std::string& name, const std::string& key = std::string())
    {
        auto panel = makePanel(name, name);
        panel->setStackable(true);
        panel->setStackSortKey(key);
        auto* content = new QLabel(QString::fromStdString(name));
        content->setFixedHeight(120);
        oriv::test::panels::panelWidget(*panel)->getChildrenVerticalLayout()->addWidget(content);
        panel->setVisible(true);
        panels.push_back(panel);
        return panel.get();
    }

    // The docked panels' names in stack order, and their keys.
    std::vector<std::string> order() const
    {
        std::vector<std::string> names;
        Stack* stack = Stack::Instance();
        for (size_t i = 0; i < stack->size(); ++i)
            names.push_back(stack->at(i)->getName());
        return names;
    }
    std::vector<std::string> keys() const
    {
        std::vector<std::string> result;
        Stack* stack = Stack::Instance();
        for (size_t i = 0; i < stack->size(); ++i)
            result.push_back(stack->at(i)->getStackSortKey());
        return result;
    }
    // The panel widgets in the column's layout, by panel name.
    std::vector<std::string> columnOrder() const
    {
        std::vector<std::string> names;
        kvon::StackQWidget* col = column();
        for (int i = 0; i < col->panelWidgetCount(); ++i)
            for (const auto& panel : panels)
                if (panel->getQWidget() == col->panelWidgetAt(i))
                    names.push_back(panel->getName());
        return names;
    }

    QWidget* host = nullptr;
    std::shared_ptr<kvon::uiplatform::qt::QtHostWidget> root;
    std::vector<std::shared_ptr<Panel>> panels;
};

} // namespace oriv::test::stack
