#include "SunAndSkyPanel.h"

#include "SunAndSkyViewModel.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/DynamicSky/SunAndSky.h>

#include <Oriv_Platform/Log.h>
#include <UIPlatform/API/LabeledSlider.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/service/PanelDefaultUIStateChangeResponder.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

namespace kvon {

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

SunAndSkyPanel::~SunAndSkyPanel() = default;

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

std::string SunAndSkyPanel::DateTip(int day, int year)
{
    const QDate date = QDate(year, 1, 1).addDays(day - 1);
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

} // namespace kvon
