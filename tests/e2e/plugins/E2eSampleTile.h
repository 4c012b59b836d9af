// A shipped sample opened as a user opens one on a first start: the home
// screen lists the samples as tiles, the pointer goes over the sample's tile
// and its Open button is clicked (the program copies the sample into the
// user's folders and opens the copy). Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileQWidget.h>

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

// The pointer over the tile of the sample `name`; false until it is shown.
inline bool pointAtSample(const QString& name)
{
    for (kvon::ModelTileQWidget* tile : sampleTiles())
        if (tile->text() == name) {
            QTest::mouseMove(tile, tile->rect().center());
            return true;
        }
    return false;
}

// Clicks the Open button the tile of `name` shows under the pointer; false
// until it shows. The click runs from the event loop: the copy shows a
// progress window.
inline bool clickOpenOnSample(const QString& name)
{
    for (kvon::ModelTileQWidget* tile : sampleTiles()) {
        QPushButton* open = tile->form().m_modelTileOpenModelButton;
        if (tile->text() != name || !open->isVisible())
            continue;
        const QPointer<QPushButton> button(open);
        QTimer::singleShot(0, [button] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
        });
        return true;
    }
    return false;
}

// The steps that open the sample `name` from its tile and wait until the
// window shows it.
inline void appendOpenSample(std::vector<Step>& steps, const QString& name)
{
    steps.push_back({QStringLiteral("point at the sample"), [name] { return pointAtSample(name); }});
    steps.push_back({QStringLiteral("click Open on the sample"), [name] { return clickOpenOnSample(name); }});
    steps.push_back({QStringLiteral("the sample shown"),
                     [name] { return modelShown(name + QStringLiteral(".sqlite")); }});
}

} // namespace oriv::e2e
