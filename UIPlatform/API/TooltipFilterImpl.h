#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace kvon {

// Application-wide filter that routes Qt tooltip requests to the platform's tooltip
// manager, shows validation hints on focus and fits transient scroll bars.
class TooltipFilterImpl : public QObject
{
    Q_OBJECT
public:
    explicit TooltipFilterImpl(QObject* parent = nullptr);
    ~TooltipFilterImpl() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Creates the one filter and installs it on the application object unless it exists.
void installTooltipFilter();
// Removes the filter from the application object and destroys it; nothing when absent.
void removeTooltipFilter();

// For widgets that handle their own tooltip events: shows the platform tooltip for
// `child` (consulting the registry and the object's "tooltip" property even when its
// Qt tooltip text is empty). Returns false for a null child, true otherwise.
bool raiseTooltipForChild(QWidget* child, QEvent* event);

} // namespace kvon
