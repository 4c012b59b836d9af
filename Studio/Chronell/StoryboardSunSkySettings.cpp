#include "StoryboardSunSkySettings.h"

#include "DayAndHourEdit.h"

#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/StoryboardSunSky.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace kvon {

namespace {

QSpinBox* sunSkySpin(QWidget* parent, const char* name, int high, const QString& suffix)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, high);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

StoryboardSunSkySettings::StoryboardSunSkySettings(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_sun(new QGroupBox(tr("Sun"), this)),
      m_year(sunSkySpin(m_sun, "sbSunSkyYear", 9999, QString())), m_moment(new DayAndHourEdit(m_sun)),
      m_sky(new QGroupBox(tr("Sky"), this)),
      m_cloudCover(sunSkySpin(m_sky, "sbSunSkyCloudCover", 100, QStringLiteral(" %"))),
      m_windDirection(sunSkySpin(m_sky, "sbSunSkyWindDirection", 360, QStringLiteral(" \u00b0"))),
      m_windSpeed(sunSkySpin(m_sky, "sbSunSkyWindSpeed", 100, QStringLiteral(" %")))
{
    setObjectName(QStringLiteral("StoryboardSunSkySettings"));
    m_year->setMinimum(1);
    m_sun->setObjectName(QStringLiteral("gbSunSkySun"));
    m_sun->setCheckable(true);
    m_sun->setToolTip(tr("The sun stands at this date and time until a date/time animation starts"));
    m_moment->setObjectName(QStringLiteral("dtSunSkyMoment"));
    m_moment->dateEdit()->setObjectName(QStringLiteral("deSunSkyDate"));
    m_moment->timeEdit()->setObjectName(QStringLiteral("tiSunSkyTime"));
    m_sky->setObjectName(QStringLiteral("gbSunSkySky"));
    m_sky->setCheckable(true);
    m_sky->setToolTip(tr("The sky's clouds while the storyboard plays"));

    auto* sunForm = new QFormLayout(m_sun);
    sunForm->addRow(tr("Year"), m_year);
    sunForm->addRow(tr("Date and time"), m_moment);
    auto* skyForm = new QFormLayout(m_sky);
    skyForm->addRow(tr("Cloud Cover"), m_cloudCover);
    skyForm->addRow(tr("Wind Direction"), m_windDirection);
    skyForm->addRow(tr("Wind Speed"), m_windSpeed);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_sun);
    layout->addWidget(m_sky);
    layout->addStretch(1);

    for (QGroupBox* group : {m_sun, m_sky})
        connect(group, &QGroupBox::toggled, this, [this] { onEdited(true); });
    for (QSpinBox* box : {m_year, m_cloudCover, m_windDirection, m_windSpeed}) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { onEdited(false); });
        connect(box, &QSpinBox::editingFinished, this, [this] { m_step.finish(); });
    }
    connect(m_moment, &DayAndHourEdit::edited, this, [this] { onEdited(false); });
    connect(m_moment, &DayAndHourEdit::editingFinished, this, [this] { m_step.finish(); });
    setStoryboard(nullptr);
}

StoryboardSunSkySettings::~StoryboardSunSkySettings() = default;

void StoryboardSunSkySettings::setModel(TimelineModelQt* model)
{
    m_step.finish();
    m_model = model;
}

void StoryboardSunSkySettings::setStoryboard(StoryboardQt* storyboard)
{
    if (storyboard != m_storyboard)
        m_step.finish();
    m_storyboard = storyboard;
    m_title->setText(storyboard ? tr("Sun & Sky of %1").arg(QString::fromStdString(storyboard->name))
                                : tr("No storyboard"));
    showSettings();
}

StoryboardQt* StoryboardSunSkySettings::storyboard() const
{
    return m_storyboard;
}

void StoryboardSunSkySettings::showSettings()
{
    m_showing = true;
    const StoryboardSunSky s = m_storyboard ? StoryboardSunSky::Of(*m_storyboard) : StoryboardSunSky();
    m_sun->setChecked(s.sunEnabled);
    m_year->setValue(s.year);
    m_moment->setDayAndHour(s.year, s.dayOfYear, s.hours);
    m_sky->setChecked(s.skyEnabled);
    m_cloudCover->setValue(int(std::lround(s.cloudiness * 100.0)));
    m_windDirection->setValue(int(std::lround(s.cloudAngle)));
    m_windSpeed->setValue(int(std::lround(s.cloudSpeed * 100.0)));
    m_sun->setEnabled(m_storyboard != nullptr);
    m_sky->setEnabled(m_storyboard != nullptr);
    m_showing = false;
}

void StoryboardSunSkySettings::onEdited(bool finished)
{
    if (m_showing || !m_storyboard)
        return;
    StoryboardSunSky s = StoryboardSunSky::Of(*m_storyboard);
    const int year = m_year->value();
    if (year != s.year) // the date keeps its day and month
        m_moment->setDayAndHour(year, m_moment->dayOfYear(year), m_moment->hours());
    s.sunEnabled = m_sun->isChecked();
    s.year = year;
    s.dayOfYear = m_moment->dayOfYear(year);
    s.hours = m_moment->hours();
    s.skyEnabled = m_sky->isChecked();
    s.cloudiness = float(m_cloudCover->value() / 100.0);
    s.cloudAngle = float(m_windDirection->value());
    s.cloudSpeed = float(m_windSpeed->value() / 100.0);
    if (s == StoryboardSunSky::Of(*m_storyboard))
        return;
    StoryboardSunSky::Store(*m_storyboard, s);
    m_step.edited(m_model, m_storyboard->id, finished);
}

void StoryboardSunSkySettings::hideEvent(QHideEvent* event)
{
    m_step.finish();
    QWidget::hideEvent(event);
}

} // namespace kvon
