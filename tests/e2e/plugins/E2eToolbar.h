// What the end-to-end test plug-ins that work the canvas toolbar share: the
// shown view's toolbar and its buttons. Inline, as E2eFlow.h.

#pragma once

#include <Studio/CanvasUI/CanvasToolbarMovie.h>

#include <QString>
#include <QToolButton>
#include <QWidget>

namespace oriv::e2e {

// The shown view's canvas toolbar in `window`, once it shows more than its
// home button.
inline kvon::CanvasToolbarMovie* canvasToolbar(QWidget* window)
{
    if (!window)
        return nullptr;
    for (auto* movie : window->findChildren<kvon::CanvasToolbarMovie*>())
        if (movie->isVisible() && movie->buttons().size() > 1)
            return movie;
    return nullptr;
}

inline QToolButton* canvasToolbarButton(kvon::CanvasToolbarMovie* toolbar, const QString& id)
{
    if (toolbar)
        for (QToolButton* button : toolbar->buttons())
            if (button->objectName() == id)
                return button;
    return nullptr;
}

} // namespace oriv::e2e
