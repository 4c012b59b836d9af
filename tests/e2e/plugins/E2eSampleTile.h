// What the end-to-end plug-ins that start from a shipped sample model share:
// the home screen's sample tiles and the steps that open one of them with
// its tile's Open button, as a user does on a first start. Inline, as
// E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileQWidget.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace oriv::e2e {

// The tiles of the home screen that show a sample model.
inline std::vector<kvon::ModelTileQWidget*> sampleTiles()
{
    std::vector<kvon::ModelTileQWidget*> tiles;
    kvon::KvonMainWindow* window = mainWindow();
    if (!window)
        return tiles;
    for (kvon::ModelTileQWidget* tile : window->findChildren<kvon::ModelTileQWidget*>())
        if (tile->isVisible() && tile->form().m_modelTypeButton->property("sampleModel").toBool())
            tiles.push_back(tile);
    return tiles;
}

inline kvon::ModelTileQWidget* sampleTile(const QString& name)
{
    for (kvon::ModelTileQWidget* tile : sampleTiles())
        if (tile->text() == name)
            return tile;
    return nullptr;
}

// The model of the active view, once the window's title names `name`.
inline kvon::KvonModel* shownModel(const QString& name)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    kvon::KvonModel* model = view && view->Document() ? view->Document()->Model() : nullptr;
    return model && modelShown(name + QStringLiteral(".sqlite")) ? model : nullptr;
}

// Steps: the pointer over the sample's tile, a click on its Open button
// once the tile shows it, and the wait until the window shows the model
// (the user's own copy of the sample).
inline void appendOpenSample(std::vector<Step>& steps, const QString& name)
{
    steps.push_back({QStringLiteral("point at the sample"), [name] {
                         kvon::ModelTileQWidget* tile = sampleTile(name);
                         if (!tile)
                             return false;
                         QTest::mouseMove(tile, tile->rect().center());
                         return true;
                     }});
    steps.push_back({QStringLiteral("click Open on the sample"), [name] {
                         kvon::ModelTileQWidget* tile = sampleTile(name);
                         QPushButton* open = tile ? tile->form().m_modelTileOpenModelButton : nullptr;
                         if (!open || !open->isVisible())
                             return false;
                         // The copy shows a progress window: clicked from the
                         // event loop, not inside the flow's tick.
                         const QPointer<QPushButton> button(open);
                         QTimer::singleShot(0, [button] {
                             if (button)
                                 QTest::mouseClick(button, Qt::LeftButton);
                         });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the sample shown"), [name] { return shownModel(name) != nullptr; }});
}

} // namespace oriv::e2e
