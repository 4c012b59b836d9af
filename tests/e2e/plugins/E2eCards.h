// The heads-up display's card windows as a user sees them: found by the
// title they show. Inline, as E2eFlow.h.

#pragma once

#include "E2eView.h"

#include <Framework/KvonView.h>

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QString>

namespace oriv::e2e {

// The shown card window whose title reads `title`; null while none.
inline QFrame* cardWindow(const char* title)
{
    kvon::KvonView* view = activeView();
    QFrame* card = nullptr;
    for (QFrame* frame : view ? view->findChildren<QFrame*>() : QList<QFrame*>()) {
        auto* heading = frame->findChild<QLabel*>(QStringLiteral("ObjectCardTitle"));
        if (heading && heading->text() == QLatin1String(title) && frame->isVisible())
            card = frame;
    }
    return card;
}

} // namespace oriv::e2e
