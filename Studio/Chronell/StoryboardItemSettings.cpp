#include "StoryboardItemSettings.h"

#include "TimelineView.h"

#include <Oriv_Chronell/StoryboardItem.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kvon {

namespace {

// Long enough for any presentation; the spin boxes need a bound.
const double kItemSettingsLongestSeconds = 24.0 * 3600.0;

} // namespace

StoryboardItemSettings::StoryboardItemSettings(int itemType, TimelineView* view, QWidget* parent,
                                               Qt::WindowFlags flags)
    : QWidget(parent, flags), m_view(view), m_type(itemType), m_unit(UT_None), m_title(new QLabel(this)),
      m_form(new QFormLayout)
{
    setObjectName(QStringLiteral("StoryboardItemSettings_%1").arg(itemType));
    m_title->setObjectName(QStringLiteral("lblItemName"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(m_form);
    layout->addStretch(1);
    setCurrentItem(TimelineID(), nullptr);
}

StoryboardItemSettings::~StoryboardItemSettings()
{
    disconnect(m_reloaded);
}

void StoryboardItemSettings::setCurrentItem(const TimelineID& itemId, TimelineModelQt* model)
{
    const TimelineID id = model ? itemId : TimelineID();
    if (id != m_itemId || model != m_model)
        finishEdit();
    m_itemId = id;
    if (model != m_model) {
        disconnect(m_reloaded);
        // A reload (undo, redo) replaces the storyboards and their items.
        if (model)
            m_reloaded = connect(model, &TimelineModelQt::currentStoryboardChanged, this,
                                 &StoryboardItemSettings::showCurrentItem);
    }
    m_model = model;
    showCurrentItem();
}

StoryboardItem* StoryboardItemSettings::currentItem() const
{
    StoryboardQt* board = m_model ? m_model->currentStoryboard() : nullptr;
    return board && !m_itemId.empty() ? board->getItem(m_itemId) : nullptr;
}

void StoryboardItemSettings::showCurrentItem()
{
    m_showing = true;
    showItem(currentItem());
    m_showing = false;
}

void StoryboardItemSettings::showItem(StoryboardItem* item)
{
    m_title->setText(item ? QString::fromStdString(item->getName()) : tr("No item selected"));
    if (m_start) {
        m_start->setValue(item ? item->getStartTime() : 0.0);
        m_duration->setValue(item ? item->getDuration() : 0.0);
    }
    for (int row = 0; row < m_form->rowCount(); ++row)
        for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole})
            if (QLayoutItem* cell = m_form->itemAt(row, role); cell && cell->widget())
                cell->widget()->setEnabled(item != nullptr);
}

void StoryboardItemSettings::addTimingRows()
{
    const auto seconds = [this](const char* name) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(0.0, kItemSettingsLongestSeconds);
        box->setDecimals(2);
        box->setSuffix(tr(" s"));
        box->setKeyboardTracking(false);
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &StoryboardItemSettings::onTimingEdited);
        connect(box, &QDoubleSpinBox::editingFinished, this, &StoryboardItemSettings::finishEdit);
        return box;
    };
    m_start = seconds("sbItemStart");
    m_duration = seconds("sbItemDuration");
    m_form->addRow(tr("Start"), m_start);
    m_form->addRow(tr("Duration"), m_duration);
    showCurrentItem();
}

void StoryboardItemSettings::onTimingEdited()
{
    StoryboardItem* item = isShowing() ? nullptr : currentItem();
    if (!item)
        return;
    item->setStartTime(m_start->value());
    item->setDuration(m_duration->value());
    itemEdited(false);
}

void StoryboardItemSettings::itemEdited(bool finished)
{
    if (!isShowing() && m_model)
        m_step.edited(m_model, m_model->getCurrentStoryboardID(), finished);
}

void StoryboardItemSettings::finishEdit()
{
    m_step.finish();
}

void StoryboardItemSettings::hideEvent(QHideEvent* event)
{
    finishEdit();
    QWidget::hideEvent(event);
}

void StoryboardItemSettings::onUnitChanged(kvon::UnitType unit)
{
    m_unit = unit;
}

} // namespace kvon
