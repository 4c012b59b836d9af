#pragma once

// The platform widget of one model tile: hosts a ModelTileQWidget, shows one
// record of the user's model list on it and turns the user's actions into
// open, duplicate and delete requests that carry the record. Main thread.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace kvon {

struct ModelData;
class ModelTileQWidget;

class ModelTileWidget : public uiplatform::qt::QtHostWidget {
public:
    // Takes ownership of `model` (may be null). The tile gets the fixed size
    // width x height and `parentWidget` as Qt parent.
    ModelTileWidget(uiplatform::widget::Widget* parent, QWidget* parentWidget, ModelData* model, int width,
                    int height);
    ~ModelTileWidget() override;

    // Shows `model` again; nothing while there is no record.
    void updateTile();

    // The version warning for `model`; empty when there is nothing to warn of.
    static QString GetModelVersionButtonToolTip(ModelData* model);

    // The hosted form, null once Qt deleted it.
    ModelTileQWidget* tileQWidget() const;

    signals::signal<void(ModelData*)> openRequested;
    signals::signal<void(ModelData*)> duplicateRequested;
    // Delete the local model, or the local cache of a cloud model.
    signals::signal<void(ModelData*)> deleteRequested;

    // The record shown; shared with the model list, replaced by the browser.
    std::shared_ptr<ModelData> model;

private:
    void onModelNameEdited();

    std::shared_ptr<Property> m_modelNameProperty;
    std::shared_ptr<Property> m_modelNameEditableProperty;
    int m_width = 0;
    int m_height = 0;
    signals::connections m_connections;
};

} // namespace kvon
