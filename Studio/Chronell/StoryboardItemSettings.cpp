#include "StoryboardItemSettings.h"

#include "TimelineView.h"

#include <Oriv_Chronell/StoryboardItem.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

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
    // The application's units may have changed while no editor was shown.
    showUnits();
    if (m_start) {
        m_start->setValue(item ? item->getStartTime() : 0.0);
        m_duration->setValue(item ? item->getDuration() : 0.0);
    }
    for (int row = 0; row < m_form->rowCount(); ++row)
        for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole})
            if (QLayoutItem* cell = m_form->itemAt(row, role); cell && cell->widget())
                cell->widget()->setEnabled(item != nullptr);
}

QDoubleSpinBox* StoryboardItemSettings::secondsBox(const char* name)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(0.0, kItemSettingsLongestSeconds);
    box->setDecimals(2);
    box->setSuffix(tr(" s"));
    box->setKeyboardTracking(false);
    connect(box, &QDoubleSpinBox::editingFinished, this, &StoryboardItemSettings::finishEdit);
    return box;
}

void StoryboardItemSettings::addTimingRows()
{
    m_start = secondsBox("sbItemStart");
    m_duration = secondsBox("sbItemDuration");
    for (QDoubleSpinBox* box : {m_start, m_duration})
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &StoryboardItemSettings::onTimingEdited);
    m_form->addRow(tr("Start"), m_start);
    m_form->addRow(tr("Duration"), m_duration);
    showCurrentItem();
}

QDoubleSpinBox* StoryboardItemSettings::addSecondsRow(const QString& label, const char* name)
{
    QDoubleSpinBox* box = secondsBox(name);
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { onSettingsEdited(false); });
    m_form->addRow(label, box);
    return box;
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

KvonSpinBox* StoryboardItemSettings::addQuantityRow(const QString& label, const char* name, UnitType type,
                                                    double lowest, double highest)
{
    auto* box = new KvonSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setKeyboardTracking(false);
    m_quantities.push_back({box, type, lowest, highest});
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { onSettingsEdited(false); });
    connect(box, &QDoubleSpinBox::editingFinished, this, &StoryboardItemSettings::finishEdit);
    m_form->addRow(label, box);
    m_showing = true;
    showUnits();
    m_showing = false;
    return box;
}

QCheckBox* StoryboardItemSettings::addCheckRow(const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QLatin1String(name));
    connect(box, &QCheckBox::toggled, this, [this] { onSettingsEdited(true); });
    m_form->addRow(QString(), box);
    return box;
}

QComboBox* StoryboardItemSettings::addChoiceRow(const QString& label, const char* name, const QStringList& choices)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->addItems(choices);
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onSettingsEdited(true); });
    m_form->addRow(label, box);
    return box;
}

void StoryboardItemSettings::applySettings(StoryboardItem*) {}

void StoryboardItemSettings::onSettingsEdited(bool finished)
{
    StoryboardItem* item = isShowing() ? nullptr : currentItem();
    if (!item)
        return;
    applySettings(item);
    itemEdited(finished);
}

StoryboardItemSettings::Quantity* StoryboardItemSettings::quantityOf(const KvonSpinBox* box)
{
    const auto found = std::find_if(m_quantities.begin(), m_quantities.end(),
                                    [box](const Quantity& q) { return q.box == box; });
    return found == m_quantities.end() ? nullptr : &*found;
}

void StoryboardItemSettings::showQuantity(KvonSpinBox* box, double baseValue)
{
    box->setValue(baseValue);
    if (Quantity* q = quantityOf(box)) {
        q->shownValue = box->QDoubleSpinBox::value();
        q->shownBase = baseValue;
    }
}

double StoryboardItemSettings::quantity(const KvonSpinBox* box) const
{
    const Quantity* q = const_cast<StoryboardItemSettings*>(this)->quantityOf(box);
    if (q && box->QDoubleSpinBox::value() == q->shownValue)
        return q->shownBase;
    return box->value();
}

void StoryboardItemSettings::showUnits()
{
    for (Quantity& q : m_quantities) {
        const double base = quantity(q.box);
        const Unit baseUnit = UnitConverter::GetDefaultUnit(q.type, UC_Metric);
        q.box->setUnit(UnitsManager::getUnit(q.type), baseUnit);
        q.box->setDecimals(UnitsManager::getPrecision(q.type));
        const Unit shown = q.box->unit();
        q.box->setRange(UnitConverter::MetersToUnit(shown, q.lowest), UnitConverter::MetersToUnit(shown, q.highest));
        showQuantity(q.box, base);
    }
}

void StoryboardItemSettings::setTitleShown(bool shown)
{
    m_title->setVisible(shown);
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
    const bool showing = m_showing;
    m_showing = true;
    showUnits();
    m_showing = showing;
}

} // namespace kvon
