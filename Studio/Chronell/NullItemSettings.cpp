#include "NullItemSettings.h"

#include <QFormLayout>
#include <QLabel>

namespace kvon {

NullItemSettings::NullItemSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : StoryboardItemSettings(0, view, parent, flags)
{
    auto* hint = new QLabel(tr("Select an item in the timeline to see its settings."), this);
    hint->setObjectName(QStringLiteral("lblNoItemHint"));
    hint->setWordWrap(true);
    formLayout()->addRow(hint);
}

NullItemSettings::~NullItemSettings() = default;

} // namespace kvon
