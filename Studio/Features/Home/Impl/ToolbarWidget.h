#pragma once

// The home toolbar in the options strip. With cloud-project support it is a
// plain button bar (home, manage, cloud projects); without it, the toolbar
// items, drawn as Qt buttons where the toolbar movie would play: the
// back-to-model item that the main
// window binds to its own back-to-model action, the web-home item and the
// "manage" item, whose sub-items mirror the main window's commands added
// for it (appearance 6). Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QPushButton;
class StudioMainWindow;

namespace kvon {

namespace uiplatform::toolbar {
class ToolbarContext;
class ToolbarItem;
} // namespace uiplatform::toolbar

class ToolbarItemsBar;

class ToolbarQWidget : public QWidget {
public:
    ToolbarQWidget();
    ~ToolbarQWidget() override;

    uiplatform::toolbar::ToolbarContext& toolbar() { return *m_toolbar; }
    const uiplatform::toolbar::ToolbarContext& toolbar() const { return *m_toolbar; }
    QPushButton* homeButton() const { return m_homeBtn; }
    QPushButton* manageButton() const { return m_manageBtn; }
    QPushButton* fendraButton() const { return m_fendraBtn; }
    QWidget* fendraBar() const { return m_fendraToolBar; }
    ToolbarItemsBar* flarexToolbar() const { return m_flarexToolbar; }

    // Shows the cloud-project button bar, or the toolbar items' place.
    void setFendraBarVisible(bool visible);

private:
    std::unique_ptr<uiplatform::toolbar::ToolbarContext> m_toolbar;
    QWidget* m_fendraToolBar = nullptr;
    QPushButton* m_homeBtn = nullptr;
    QPushButton* m_manageBtn = nullptr;
    QPushButton* m_fendraBtn = nullptr;
    ToolbarItemsBar* m_flarexToolbar = nullptr;
};

class ToolbarWidget : public uiplatform::qt::QtHostWidget {
public:
    ToolbarWidget(const std::string& uri, StudioMainWindow* window);
    ~ToolbarWidget() override;

    // A sub-item of the manage item that triggers the action and follows
    // its tooltip and enabled state; removeAction takes it away again.
    void addAction(QAction& action);
    void removeAction(QAction& action);

    // The item that leads back to the open model.
    std::shared_ptr<uiplatform::toolbar::ToolbarItem> backToModelButton() const;

    std::vector<std::shared_ptr<uiplatform::widget::UIObject>> getChildObjects() const override;
    std::string getType() const override;

protected:
    std::shared_ptr<uiplatform::toolbar::ToolbarItem> getOrCreateManageItem();
    // Also removes the manage item once it holds no sub-item.
    void removeManageSubItem(const char* id);
    uiplatform::toolbar::ToolbarContext& toolbar();
    const uiplatform::toolbar::ToolbarContext& toolbar() const;

private:
    ToolbarQWidget* form() const;
    void createWebHomeItem();
    void onCommandAdded(QAction* action);

    std::shared_ptr<uiplatform::toolbar::ToolbarItem> m_backToModel;
    QPointer<StudioMainWindow> m_window;
    std::vector<QMetaObject::Connection> m_qtConnections;
    signals::connections m_connections;
};

} // namespace kvon
