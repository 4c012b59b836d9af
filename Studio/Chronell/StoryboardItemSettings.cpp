#include "StoryboardItemSettings.h"

#include "TimelineView.h"

#include <Oriv_Chronell/TimelineModelQt.h>

#include <QLabel>
#include <QVBoxLayout>

namespace kvon {

StoryboardItemSettings::StoryboardItemSettings(int itemType, TimelineView* view, QWidget* parent,
                                               Qt::WindowFlags flags)
    : QWidget(parent, flags), m_view(view), m_type(itemType), m_unit(UT_None), m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("StoryboardItemSettings_%1").arg(itemType));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addStretch(1);
    setCurrentItem(TimelineID(), nullptr);
}

StoryboardItemSettings::~StoryboardItemSettings() = default;

void StoryboardItemSettings::setCurrentItem(const TimelineID& itemId, TimelineModelQt* model)
{
    m_itemId = model ? itemId : TimelineID();
    m_model = model;
    StoryboardQt* board = model ? model->currentStoryboard() : nullptr;
    StoryboardItem* item = board && !m_itemId.empty() ? board->getItem(m_itemId) : nullptr;
    m_title->setText(item ? QString::fromStdString(item->getName()) : tr("No item selected"));
}

void StoryboardItemSettings::onUnitChanged(kvon::UnitType unit)
{
    m_unit = unit;
}

} // namespace kvon
