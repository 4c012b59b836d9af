// The shipped sample models on the home screen, as the end-to-end plug-ins
// that start from one find and open them. Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileQWidget.h>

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

// Clicks the Open button of the sample's tile once it shows; false until then.
inline bool clickOpenOnSample(const QString& name)
{
    for (kvon::ModelTileQWidget* tile : sampleTiles()) {
        QPushButton* open = tile->form().m_modelTileOpenModelButton;
        if (tile->text() != name || !open->isVisible())
            continue;
        // The copy shows a progress window: click from the event loop, not
        // inside the flow's tick.
        const QPointer<QPushButton> button(open);
        QTimer::singleShot(0, [button] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
        });
        return true;
    }
    return false;
}

} // namespace oriv::e2e
