#pragma once

// A UI-platform panel that shows a 2-D graph: one section with a row for
// the graph's drawing surface (a GraphWidget) and a row of two scaling
// drop-downs. Showing the panel zooms the graph to its contents.

#include <UIPlatform/API/Panel.h>

#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace kvon {
class GraphCanvas;
}

namespace kvon::uiplatform::qt {
class QtHostWidget;
}

namespace kvon::GraphFramework {

using kvon::GraphCanvas;
class GraphWidget;

class GraphPanel : public uiplatform::panel::Panel {
public:
    GraphPanel(uiplatform::widget::UIContext* context, const std::string& title, const std::string& name,
               const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~GraphPanel() override;

    virtual void initialize();
    virtual QString settingsGroup() const = 0;
    virtual QString panelTitle() const;
    virtual void loadUserSettings();
    virtual void saveUserSettings();
    virtual std::wstring sectionStyleSheeName() const;
    virtual std::wstring rowStyleSheetName() const;
    virtual std::wstring canvasRowStyleSheetName() const;
    virtual void addGraphSettingsControls(std::shared_ptr<uiplatform::panel::Section>& section);
    virtual void addGraphCanvasWidget(std::shared_ptr<uiplatform::panel::Section>& section);

    using Panel::show;
    void show() override;
    void hide() override;

    // Null until the canvas row is built.
    GraphCanvas* graphCanvas() const;
    QWidget* graphCanvasWidget() const;

private:
    GraphWidget* hostedGraphWidget() const;

    std::shared_ptr<uiplatform::qt::QtHostWidget> m_widgetHost;
};

} // namespace kvon::GraphFramework
