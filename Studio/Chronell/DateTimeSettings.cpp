#include "DateTimeSettings.h"

#include "DayAndHourEdit.h"

#include <Oriv_Chronell/DateTimeAnimation.h>
#include <Oriv_Chronell/StoryboardItem.h>

#include <QDateEdit>
#include <QFormLayout>
#include <QSpinBox>
#include <QTimeEdit>

namespace kvon {

DateTimeSettings::DateTimeSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : StoryboardItemSettings(StoryboardItem::DateTime, view, parent, flags), m_year(new QSpinBox(this)),
      m_start(new DayAndHourEdit(this)), m_end(new DayAndHourEdit(this))
{
    m_year->setObjectName(QStringLiteral("sbDateTimeYear"));
    m_year->setRange(1, 9999);
    m_year->setKeyboardTracking(false);
    m_start->setObjectName(QStringLiteral("dtDateTimeStart"));
    m_start->dateEdit()->setObjectName(QStringLiteral("deDateTimeStartDate"));
    m_start->timeEdit()->setObjectName(QStringLiteral("tiDateTimeStartTime"));
    m_end->setObjectName(QStringLiteral("dtDateTimeEnd"));
    m_end->dateEdit()->setObjectName(QStringLiteral("deDateTimeEndDate"));
    m_end->timeEdit()->setObjectName(QStringLiteral("tiDateTimeEndTime"));

    QFormLayout* form = formLayout();
    form->addRow(tr("Year"), m_year);
    form->addRow(tr("From"), m_start);
    form->addRow(tr("To"), m_end);
    addTimingRows();

    connect(m_year, QOverload<int>::of(&QSpinBox::valueChanged), this, &DateTimeSettings::onEdited);
    connect(m_year, &QSpinBox::editingFinished, this, &DateTimeSettings::finishEdit);
    for (DayAndHourEdit* moment : {m_start, m_end}) {
        connect(moment, &DayAndHourEdit::edited, this, &DateTimeSettings::onEdited);
        connect(moment, &DayAndHourEdit::editingFinished, this, &DateTimeSettings::finishEdit);
    }
    showCurrentItem();
}

DateTimeSettings::~DateTimeSettings() = default;

DateTimeAnimation* DateTimeSettings::dateTime() const
{
    return dynamic_cast<DateTimeAnimation*>(currentItem());
}

void DateTimeSettings::showItem(StoryboardItem* item)
{
    StoryboardItemSettings::showItem(item);
    auto* shown = dynamic_cast<DateTimeAnimation*>(item);
    const int year = shown ? shown->getYear() : 2000;
    m_year->setValue(year);
    m_start->setDayAndHour(year, shown ? shown->getStartDay() : 172, shown ? shown->getStartHours() : 12.0);
    m_end->setDayAndHour(year, shown ? shown->getEndDay() : 172, shown ? shown->getEndHours() : 12.0);
}

void DateTimeSettings::onEdited()
{
    DateTimeAnimation* item = isShowing() ? nullptr : dateTime();
    if (!item)
        return;
    // The dates keep their day and month in another year.
    const int year = m_year->value();
    const bool newYear = year != item->getYear();
    item->setSettings(year, m_start->dayOfYear(year), m_start->hours(), m_end->dayOfYear(year), m_end->hours());
    if (newYear) {
        m_start->setDayAndHour(year, item->getStartDay(), item->getStartHours());
        m_end->setDayAndHour(year, item->getEndDay(), item->getEndHours());
    }
    itemEdited(false);
}

} // namespace kvon
