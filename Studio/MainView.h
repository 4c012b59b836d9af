#pragma once

// The main view of the studio frame: the stack of full-window pages (the
// home screen, the model view, ...). Pages are UI-platform widgets; a page
// that someone put into the stack directly is wrapped in a MainViewItem on
// first request. The hosted widgets belong to the main window: the hosts
// here never delete them. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <QMetaObject>

#include <map>
#include <memory>
#include <vector>

class QStackedWidget;
class QWidget;

namespace kvon::uiplatform {
class UtilityBar;
}

namespace kvon::uiplatform::studio {

// Hosts an existing QWidget without owning it.
class MainViewItem : public qt::QtHostWidget {
public:
    MainViewItem(widget::UIObject* parent, QWidget* widget);
    ~MainViewItem() override;
};

class MainView : public qt::QtHostWidget {
public:
    MainView(widget::UIObject* parent, QStackedWidget* stack);
    ~MainView() override;

    // Registers the widget and makes its page current (added when missing).
    void showItem(const std::shared_ptr<widget::Widget>& item);
    // Registers the widget without showing it; returns the widget stored
    // for its QWidget (the earlier one when it was registered already).
    std::shared_ptr<widget::Widget> addItem(const std::shared_ptr<widget::Widget>& item);
    // The current page's widget; empty when the stack has no page.
    std::shared_ptr<widget::Widget> currentItem();

    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const override;
    std::string getType() const override;

private:
    QStackedWidget* stack() const;
    std::shared_ptr<widget::Widget> itemFor(QWidget* page) const;
    void onWidgetRemoved();

    // Filled lazily, also from const getChildObjects.
    mutable std::map<QWidget*, std::shared_ptr<widget::Widget>> m_items;
    QMetaObject::Connection m_removedConnection;
};

// Hosts the main window's central widget: the utility bar's place and the
// main view.
class CentralWidget : public qt::QtHostWidget {
public:
    CentralWidget(widget::UIObject* parent, QWidget* centralWidget, QStackedWidget* stack);
    ~CentralWidget() override;

    std::shared_ptr<MainView> mainView() const { return m_mainView; }
    // Above the page stack (gui://studio/main/utilitybar).
    std::shared_ptr<UtilityBar> utilityBar() const { return m_utilityBar; }

    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const override;
    std::string getType() const override;

private:
    std::shared_ptr<MainView> m_mainView;
    std::shared_ptr<UtilityBar> m_utilityBar;
};

} // namespace kvon::uiplatform::studio
