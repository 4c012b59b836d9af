#pragma once

// The home options strip above the model tiles: the home toolbar on top;
// below, the title "My Models" or the cloud-project filter with the refresh
// button or the progress indicator, and on the right the creation menu, the
// sort menu and the search box. Which of title and filter (and whether the
// toolbar) shows follows the cloud-project support check. The menus remember
// in the user settings whether they were left open, and the width left of
// the menus is shared out again whenever a menu opens or closes, the strip
// is resized or the filter's choice changes. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QWidget;
class StudioMainWindow;

namespace kvon {

namespace uiplatform::controls {
class SearchBox;
class SlideMenu;
} // namespace uiplatform::controls

class FendraProjectFilterWidget;
class IFeatureOpCheck;
class OptionsQWidget;
class ProgressIndicator;
class RefreshButton;
class ToolbarWidget;

class OptionsWidget : public uiplatform::qt::QtHostWidget {
public:
    // Made under `host` when given: the widget whose layout will show it.
    OptionsWidget(uiplatform::widget::UIObject* parent, StudioMainWindow* mainWindow, QWidget* host = nullptr);
    ~OptionsWidget() override;

    std::shared_ptr<uiplatform::controls::SlideMenu> getCreationMenu() const { return m_creationMenu; }
    std::shared_ptr<uiplatform::controls::SlideMenu> getSortMenu() const { return m_sortMenu; }
    std::shared_ptr<ToolbarWidget> getToolbar() const { return m_toolbar; }
    std::shared_ptr<uiplatform::controls::SearchBox> getSearchBox() const { return m_searchBox; }
    std::shared_ptr<FendraProjectFilterWidget> getProjectFilter() const { return m_projectFilter; }
    RefreshButton* getRefreshButton() const { return m_refreshButton.get(); }
    ProgressIndicator* getProgressIndicator() const { return m_progressIndicator.get(); }
    QLabel* getTitle() const { return m_title; }

    // Creation menu, sort menu, toolbar, search box, project filter.
    std::vector<std::shared_ptr<uiplatform::widget::UIObject>> getChildObjects() const override;
    std::string getType() const override;

    void setCreationMenuExpanded(bool expanded);
    void setSortMenuExpanded(bool expanded);
    // True: the refresh button takes the place; false: the progress indicator.
    void showRefreshButton(bool show);

    // Shares the width of the bottom row between the front options and the
    // open menus, after the search box and the closed menus took theirs.
    void updateFrontOptionsWidth();

private:
    OptionsQWidget* form() const;
    void addSlideMenu(const std::shared_ptr<uiplatform::controls::SlideMenu>& menu, const std::string& settingsKey);
    void saveMenuCollapsedState(const uiplatform::controls::SlideMenu& menu, const std::string& settingsKey) const;
    void onFendraSupportChanged();

    std::shared_ptr<uiplatform::controls::SlideMenu> m_creationMenu;
    std::shared_ptr<uiplatform::controls::SlideMenu> m_sortMenu;
    std::shared_ptr<ToolbarWidget> m_toolbar;
    std::shared_ptr<uiplatform::controls::SearchBox> m_searchBox;
    std::shared_ptr<FendraProjectFilterWidget> m_projectFilter;
    std::unique_ptr<ProgressIndicator> m_progressIndicator;
    std::unique_ptr<RefreshButton> m_refreshButton;
    // A child of the form, which owns it.
    QPointer<QLabel> m_title;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
