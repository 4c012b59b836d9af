#pragma once

// The home screen's model list: a scrollable grid of model tiles over the
// filtered and sorted view of the user's models, and the handler of what a
// tile asks for: open the model, duplicate it, delete it (or its local
// cache), or download it from the cloud. Tiles are made lazily, one per
// position, and rebound to the record at that position whenever the view
// asks for it. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace kvon {

struct ModelData;
class ModelBrowserQWidget;
class ModelBrowserViewModel;
class ModelTileWidget;
class UserModels;

namespace uiplatform::service {
class Command;
}

class ModelBrowserWidget : public uiplatform::qt::QtHostWidget {
public:
    struct Tile {
        explicit Tile(std::unique_ptr<ModelTileWidget> widget);
        ~Tile();
        std::unique_ptr<ModelTileWidget> tileWidget;
    };

    // `models` (may be null) must outlive the browser.
    ModelBrowserWidget(uiplatform::widget::UIObject* parent, UserModels* models);
    ~ModelBrowserWidget() override;

    std::string getType() const override;

    void setProjectFilter(const std::string& projectId);
    void setSearchString(const std::string& text);
    ModelBrowserViewModel* getViewModel() const { return m_viewModel.get(); }

    ModelBrowserQWidget* browserQWidget() const;
    // The tile made for a position, or null while none was asked for.
    ModelTileWidget* tileAt(size_t index) const;

private:
    QWidget* createTileWidget(int index, int row, int column);
    void updateTileCount();
    void onOpenModelRequested(ModelData* model);
    void openModel(ModelData* model);
    void openLocalModel(ModelData* model);
    void downloadModel(ModelData* model);
    void logDownloadTriggered(ModelData* model);
    void duplicateModel(ModelData* model);
    void deleteModel(ModelData* model);
    static void setCommandProperty(uiplatform::service::Command& command, const std::string& name,
                                   const kvon::Dom& value);

    std::unique_ptr<ModelBrowserViewModel> m_viewModel;
    UserModels* m_models = nullptr;
    // The search text last passed on, for the line shown when it matches
    // nothing.
    QString m_searchText;
    std::vector<std::shared_ptr<Tile>> m_tiles;
    std::vector<signals::connection> m_viewModelConnections;
    std::vector<signals::connection> m_tileConnections;
};

} // namespace kvon
