// A shipped sample opened as a user opens one on a first start: the home
// screen lists the samples as tiles, the pointer goes over the sample's tile
// and its Open button is clicked (the program copies the sample into the
// user's folders and opens the copy); the copy's own tile opens it again.
// Inline, as E2eFlow.h.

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
#include <QTimer>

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

// The shown tile of the sample `name`, else null.
inline kvon::ModelTileQWidget* sampleTile(const QString& name)
{
    for (kvon::ModelTileQWidget* tile : sampleTiles())
        if (tile->text() == name)
            return tile;
    return nullptr;
}

// The pointer over the tile of the sample `name`; false until it is shown.
inline bool pointAtSample(const QString& name)
{
    kvon::ModelTileQWidget* tile = sampleTile(name);
    if (!tile)
        return false;
    QTest::mouseMove(tile, tile->rect().center());
    return true;
}

// Clicks the Open button the tile shows under the pointer; false without
// the tile or until the button shows. The click runs from the event loop:
// the copy shows a progress window.
inline bool clickOpenOnTile(kvon::ModelTileQWidget* tile)
{
    QPushButton* open = tile ? tile->form().m_modelTileOpenModelButton : nullptr;
    if (!open || !open->isVisible())
        return false;
    const QPointer<QPushButton> button(open);
    QTimer::singleShot(0, [button] {
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    });
    return true;
}

inline bool clickOpenOnSample(const QString& name)
{
    return clickOpenOnTile(sampleTile(name));
}

// The shown tile of the user's copy of the sample `name` (the one without
// the sample badge), else null.
inline kvon::ModelTileQWidget* copyTile(const QString& name)
{
    kvon::KvonMainWindow* window = mainWindow();
    for (kvon::ModelTileQWidget* tile : window ? window->findChildren<kvon::ModelTileQWidget*>()
                                               : QList<kvon::ModelTileQWidget*>())
        if (tile->isVisible() && tile->text() == name
            && !tile->form().m_modelTypeButton->property("sampleModel").toBool())
            return tile;
    return nullptr;
}

// The pointer over the copy's tile and its Open button clicked; false
// until the tile shows the button.
inline bool clickOpenOnCopy(const QString& name)
{
    kvon::ModelTileQWidget* tile = copyTile(name);
    if (tile)
        QTest::mouseMove(tile, tile->rect().center());
    return clickOpenOnTile(tile);
}

// The model of the active view, once the window's title names `name`.
inline kvon::KvonModel* shownModel(const QString& name)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    kvon::KvonModel* model = view && view->Document() ? view->Document()->Model() : nullptr;
    return model && modelShown(name + QStringLiteral(".sqlite")) ? model : nullptr;
}

// The steps that open the sample `name` from its tile and wait until the
// window shows it (the user's own copy of the sample).
inline void appendOpenSample(std::vector<Step>& steps, const QString& name)
{
    steps.push_back({QStringLiteral("point at the sample"), [name] { return pointAtSample(name); }});
    steps.push_back({QStringLiteral("click Open on the sample"), [name] { return clickOpenOnSample(name); }});
    steps.push_back({QStringLiteral("the sample shown"), [name] { return shownModel(name) != nullptr; }});
}

} // namespace oriv::e2e
