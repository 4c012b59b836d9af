#pragma once

// The top of the view-settings panel: the title of the tab on show above a
// row of exclusive tab buttons.
//
// Main thread only.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;

namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon::uiplatform::qt {

class QElideLabel;

class DesignViewConfigPanelTabWidget : public QWidget {
public:
    DesignViewConfigPanelTabWidget(QWidget* parent, const QString& name);
    ~DesignViewConfigPanelTabWidget() override;

    // Appends the button; buttons that can be checked exclude each other.
    void addButton(const std::shared_ptr<widget::Widget>& button);
    void setTitle(const std::string& title);
    QString title() const;
    const std::vector<std::shared_ptr<widget::Widget>>& buttons() const { return m_buttons; }

private:
    void setupUi();

    QVBoxLayout* m_tabWidgetLayout = nullptr;
    QElideLabel* m_Title = nullptr;
    QFrame* m_tabContainerFrame = nullptr;
    QHBoxLayout* m_tabContainerLayout = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    std::vector<std::shared_ptr<widget::Widget>> m_buttons;
};

} // namespace kvon::uiplatform::qt
