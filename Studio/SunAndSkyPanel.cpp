#include "SunAndSkyPanel.h"

#include "SunAndSkyViewModel.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/DynamicSky/SunShadow.h>

#include <Oriv_Platform/Log.h>
#include <UIPlatform/API/LabeledDateEdit.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/LabeledSlider.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UITooltipManager.h>
#include <UIPlatform/API/service/PanelDefaultUIStateChangeResponder.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kvon {

using uiplatform::controls::LabeledDateEdit;
using uiplatform::controls::LabeledEditableText;
using uiplatform::controls::LabeledSlider;

namespace {

std::string sunAndSkyTr(const char* text)
{
    return QCoreApplication::translate("SunAndSkyPanel", text).toUtf8().toStdString();
}

std::shared_ptr<LabeledSlider> sunAndSkyAddSlider(const std::shared_ptr<uiplatform::panel::Section>& section,
                                                  const char* title, int minimum, int maximum, int position,
                                                  const char* name, LabeledSlider::ValueConverter converter)
{
    const std::string translated = sunAndSkyTr(title);
    auto slider = std::make_shared<LabeledSlider>(translated, minimum, maximum, position, name, std::move(converter),
                                                  std::wstring(), std::wstring());
    section->addRow(std::make_shared<uiplatform::panel::Row>(slider, std::string(), std::wstring(), std::wstring()));
    slider->setToolTip(translated);
    return slider;
}

// A warning at the foot of the main window, long enough to read.
void sunAndSkyWarn(const QString& text)
{
    uiplatform::service::UITooltipManager::ShowBottomTip(MessageBarType::eWarning, text.toStdWString(), 8000);
}

void sunAndSkyAddRow(const std::shared_ptr<uiplatform::panel::Section>& section,
                     const std::shared_ptr<uiplatform::widget::Widget>& widget, const std::string& tip)
{
    section->addRow(std::make_shared<uiplatform::panel::Row>(widget, std::string(), std::wstring(), std::wstring()));
    widget->setToolTip(tip);
}

void sunAndSkyBind(const std::shared_ptr<Platform::Properties::Property>& setting, const std::shared_ptr<LabeledSlider>& slider)
{
    if (setting)
        setting->bind(slider->sliderPosition(), true);
}

} // namespace

bool SunAndSkyPanel::s_firstShow = true;

SunAndSkyPanel::SunAndSkyPanel(uiplatform::widget::UIContext* context, SunAndSky* sunAndSky)
    : Panel(context, sunAndSkyTr("Sun & Sky"), "sunAndSky", std::wstring(), std::wstring(), true)
    , m_viewModel(std::make_unique<SunAndSkyViewModel>(sunAndSky))
{
    const int year = QDate::currentDate().year();

    const auto dateAndTime =
        createSection(sunAndSkyTr("Date & Time"), false, true, "dateAndTime", std::wstring(), std::wstring());
    dateAndTime->setToolTip("This section provides controls to adjust the date and time");
    m_time = sunAndSkyAddSlider(dateAndTime, "Time", 0, 1440, 945, "time", &SunAndSkyPanel::TimeTip);
    m_date = sunAndSkyAddSlider(dateAndTime, "Date", 1, QDate(year, 1, 1).daysInYear(), 91, "date",
                                [](int day) { return DateTip(day, QDate::currentDate().year()); });
    m_timeField = std::make_shared<LabeledEditableText>(sunAndSkyTr("Time (hh:mm)"), "15:48", true, "timeField");
    // Keys that make no "h:mm" are refused; hours and minutes out of range
    // are refused on Enter, where the user is told.
    m_timeField->setValidationRegexStr("[0-9]{1,2}:[0-9]{2}", false);
    sunAndSkyAddRow(dateAndTime, m_timeField, sunAndSkyTr("Type the time of day, 00:00 to 23:59, for example 08:00"));
    m_dateField = std::make_shared<LabeledDateEdit>(sunAndSkyTr("Date (day and month)"),
                                                    Dom(QDate(year, 4, 1).toString(Qt::ISODate).toStdString()),
                                                    std::string(), "dateField");
    m_dateField->setDisplayFormat("d MMMM");
    sunAndSkyAddRow(dateAndTime, m_dateField, sunAndSkyTr("Type the day and the month"));
    m_timeZone = std::make_shared<LabeledEditableText>(sunAndSkyTr("Time Zone"), std::string(), false, "timeZone");
    sunAndSkyAddRow(dateAndTime, m_timeZone,
                    sunAndSkyTr("The time and date are the clock's at the model's place, daylight saving included"));

    const auto windAndCloud =
        createSection(sunAndSkyTr("Wind & Clouds"), false, true, "windAndCloud", std::wstring(), std::wstring());
    windAndCloud->setToolTip("This section provides controls to adjust the wind and cloud options");
    m_windDirection = sunAndSkyAddSlider(windAndCloud, "Wind Direction", 0, 360, 50, "windDirection", {});
    m_windSpeed = sunAndSkyAddSlider(windAndCloud, "Wind Speed", 0, 100, 5, "windSpeed", {});
    m_cloudCover = sunAndSkyAddSlider(windAndCloud, "Cloud Cover", 0, 100, 12, "cloudCover", {});

    sunAndSkyBind(m_viewModel->getProperty(SunAndSky::KEY_TIME), m_time);
    sunAndSkyBind(m_viewModel->getProperty(SunAndSky::KEY_DATE), m_date);
    sunAndSkyBind(sunAndSky ? sunAndSky->cloudAngle() : nullptr, m_windDirection);
    sunAndSkyBind(m_viewModel->getProperty(SunAndSky::KEY_CLOUD_SPEED), m_windSpeed);
    sunAndSkyBind(m_viewModel->getProperty(SunAndSky::KEY_CLOUDINESS), m_cloudCover);
    bindFields(sunAndSky);

    DesignViewModule* designViews = DesignViewModule::Get();
    if (DesignViewConfigModel* config = designViews ? designViews->configModel() : nullptr) {
        const std::shared_ptr<Platform::Properties::Property> skyEnabled = config->skyEnabled();
        for (const auto& slider : {m_windDirection, m_windSpeed, m_cloudCover})
            skyEnabled->bindOneWay(slider->enabled(), true);
    } else {
        KVON_LOG(Log::Warning, "Sun & Sky panel: no design-view module; the wind and cloud sliders stay enabled");
    }

    setUIStateChangeResponder(std::make_shared<uiplatform::service::PanelDefaultUIStateChangeResponder>(*this, true));
}

SunAndSkyPanel::~SunAndSkyPanel()
{
    // The settings may have gone first; their hooks then went with them.
    if (const auto time = m_timeSetting.lock())
        time->unbind(this);
    if (const auto date = m_dateSetting.lock())
        date->unbind(this);
}

void SunAndSkyPanel::bindFields(SunAndSky* sunAndSky)
{
    if (!sunAndSky)
        return;
    const std::shared_ptr<Platform::Properties::Property> time = sunAndSky->time();
    const std::shared_ptr<Platform::Properties::Property> date = sunAndSky->date();
    m_timeSetting = time;
    m_dateSetting = date;

    const auto showTime = [field = m_timeField](const Dom& hours) { field->setValue(TimeText(hours.asDouble())); };
    const auto dateText = [](const Dom& value) {
        const QDate day(QDate::currentDate().year(), static_cast<int>(value[SunAndSky::KEY_DATE_MONTH].asInt(0)),
                        static_cast<int>(value[SunAndSky::KEY_DATE_DAY].asInt(0)));
        return day.isValid() ? Dom(day.toString(Qt::ISODate).toStdString()) : Dom();
    };
    time->bindChanged(this, [showTime](const Platform::Properties::Property*, const Dom& value) { showTime(value); });
    date->bindChanged(this, [field = m_dateField, dateText](const Platform::Properties::Property*, const Dom& value) {
        field->setDate(dateText(value));
    });
    showTime(time->getValue());
    m_dateField->setDate(dateText(date->getValue()));

    // A commit writes the setting; text the setting already shows writes
    // nothing, so the slider's exact value is kept.
    std::weak_ptr<Platform::Properties::Property> weakTime = time;
    m_timeField->value()->bindChanged(this, [weakTime, field = m_timeField](const Platform::Properties::Property*,
                                                                            const Dom& value) {
        const auto setting = weakTime.lock();
        if (!setting)
            return;
        const std::string shown = TimeText(setting->getValue().asDouble());
        double hours = 0.0;
        if (!HoursOfTimeText(value.asString(), hours)) {
            KVON_LOG(Log::Warning, "Sun & Sky: \"" << value.asString() << "\" is no time of day (00:00 to 23:59); the time stays "
                                                   << shown);
            sunAndSkyWarn(QCoreApplication::translate("SunAndSkyPanel",
                                                      "\"%1\" is no time of day (00:00 to 23:59): the time stays %2.")
                              .arg(QString::fromStdString(value.asString()), QString::fromStdString(shown)));
            field->setValue(shown);
            return;
        }
        if (value.asString() == shown)
            return;
        KVON_LOG(Log::Info, "Sun & Sky: time of day typed as " << value.asString());
        setting->setValue(Dom(hours));
    });
    std::weak_ptr<Platform::Properties::Property> weakDate = date;
    m_dateField->date()->bindChanged(this, [weakDate, dateText](const Platform::Properties::Property*, const Dom& value) {
        const auto setting = weakDate.lock();
        const QDate day = QDate::fromString(QString::fromStdString(value.asString()), Qt::ISODate);
        if (!setting || !day.isValid() || value == dateText(setting->getValue()))
            return;
        Dom stored;
        stored[SunAndSky::KEY_DATE_MONTH] = Dom(day.month());
        stored[SunAndSky::KEY_DATE_DAY] = Dom(day.day());
        setting->setValue(stored);
    });

    // The zone follows the place and the date; the sun calls back when
    // either may have changed it.
    if (SunShadow* sun = sunAndSky->sunShadow()) {
        const std::weak_ptr<LabeledEditableText> zoneRow = m_timeZone;
        sun->setZoneListener([zoneRow, sun] {
            if (const auto row = zoneRow.lock()) {
                row->setValue(sun->timeZoneText().toStdString());
                row->setValueToolTip(sun->timeZoneText().toStdString());
            }
        });
        m_timeZone->setValue(sun->timeZoneText().toStdString());
        m_timeZone->setValueToolTip(sun->timeZoneText().toStdString());
    }
}

void SunAndSkyPanel::show()
{
    if (s_firstShow) {
        Panel::show(Vec<2, int>(400, 200));
        s_firstShow = false;
        return;
    }
    Panel::show();
}

std::string SunAndSkyPanel::TimeTip(int minutes)
{
    const int hours = static_cast<int>(minutes * (1.0 / 60));
    return QStringLiteral("%1:%2")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes - 60 * hours, 2, 10, QLatin1Char('0'))
        .toStdString();
}

std::string SunAndSkyPanel::TimeText(double hours)
{
    const int minutes = std::isfinite(hours) ? std::clamp(static_cast<int>(std::lround(hours * 60.0)), 0, 1439) : 0;
    return TimeTip(minutes);
}

bool SunAndSkyPanel::HoursOfTimeText(const std::string& text, double& hours)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([01]?[0-9]|2[0-3]):([0-5][0-9])\\s*$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(text));
    if (!match.hasMatch())
        return false;
    hours = match.captured(1).toInt() + match.captured(2).toInt() / 60.0;
    return true;
}

std::string SunAndSkyPanel::DateTip(int day, int year)
{
    const QDate date = QDate(year, 1, 1).addDays(day - 1);
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

} // namespace kvon
