#include "CrossSectionViewPanelBase.h"

#include "CrossSectionWidgetBase.h"

#include <Framework/KvonApplication.h>

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>

#include <Oriv_Platform/Properties/Property.h>

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

namespace kvon {

namespace {

std::string csvpKey(double ratio)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", ratio);
    return text;
}

QSettings* csvpSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

} // namespace

CrossSectionViewPanelBase::CrossSectionViewPanelBase(uiplatform::widget::UIContext* context, const std::string& title,
                                                     const std::string& name, const std::wstring& styleSheet,
                                                     const std::wstring& configStyleSheet)
    : Panel(context, title, name, styleSheet, configStyleSheet, true)
{
}

CrossSectionViewPanelBase::~CrossSectionViewPanelBase()
{
    if (aspectRatioDropdown)
        if (const auto key = aspectRatioDropdown->selectedItemKey())
            key->unbind(this);
    aspectRatioDropdown.reset();
    toolbarRow.reset();
    plotWidget.reset();
}

QString CrossSectionViewPanelBase::tr(const char* source, const char* comment, int n)
{
    return QCoreApplication::translate("kvon::CrossSectionViewPanelBase", source, comment, n);
}

QString CrossSectionViewPanelBase::trUtf8(const char* source, const char* comment, int n)
{
    return tr(source, comment, n);
}

void CrossSectionViewPanelBase::show()
{
    Panel::show();
}

void CrossSectionViewPanelBase::hide()
{
    saveUserSettings();
    Panel::hide();
}

void CrossSectionViewPanelBase::hideWithKeepingPanelState()
{
    const bool state = panelState;
    hide();
    panelState = state;
}

QString CrossSectionViewPanelBase::panelTitle()
{
    return QString();
}

const std::wstring CrossSectionViewPanelBase::labelDropDownStyleSheet()
{
    return L"Road/CrossSectionViewLabeledDropdown.qss";
}

const std::wstring CrossSectionViewPanelBase::zoomExtentsStyleSheet()
{
    return L"road/CrossSectionViewZoomExtentsButton.qss";
}

std::vector<std::pair<std::string, std::string>> CrossSectionViewPanelBase::getAspectRatios()
{
    std::vector<std::pair<std::string, std::string>> items;
    for (double ratio : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", ratio);
        items.emplace_back(text, csvpKey(ratio));
    }
    return items;
}

CrossSectionWidgetBase* CrossSectionViewPanelBase::plot() const
{
    return plotWidget ? dynamic_cast<CrossSectionWidgetBase*>(plotWidget->getHostedQWidget()) : nullptr;
}

void CrossSectionViewPanelBase::addAspectRatioDropDown()
{
    if (!toolbarRow)
        return;
    aspectRatioDropdown = std::make_shared<uiplatform::dropdown::LabeledDropdown>(
        tr("Aspect Ratio").toStdString(), std::string(), uiplatform::dropdown::Dropdown::Style::PanelStyle);
    aspectRatioDropdown->setStyleSheetFileName(labelDropDownStyleSheet(), std::wstring());
    for (const auto& [text, key] : getAspectRatios())
        aspectRatioDropdown->addItem(text, key);
    // A ratio none of the items offers selects none (the list would else
    // keep its first row marked).
    if (!aspectRatioDropdown->setSelectedItemKey(csvpKey(aspectRatio)))
        aspectRatioDropdown->getDropdown()->clearSelection();
    if (const auto key = aspectRatioDropdown->getProperty("selectedItemKey"))
        key->bindChanged(this, [this](const Platform::Properties::Property* property, const Dom& value) {
            onAspectRatioChanged(property, value);
        });
    toolbarRow->addItem(aspectRatioDropdown);
}

void CrossSectionViewPanelBase::onAspectRatioChanged(const Platform::Properties::Property* /*property*/,
                                                     const Dom& value)
{
    // The keys are texts of numbers.
    aspectRatio = value.isString() ? QString::fromStdString(value.asString()).toDouble() : value.asDouble(0.0);
    if (CrossSectionWidgetBase* widget = plot())
        widget->setAspectRatio(aspectRatio);
}

void CrossSectionViewPanelBase::onSectionTitleChanged(std::string title)
{
    setTitle(title);
}

void CrossSectionViewPanelBase::addZoomExtentsButton()
{
    if (!toolbarRow)
        return;
    auto button = std::make_shared<uiplatform::controls::LabeledIconButton>(
        std::string(), tr("Fit to view").toStdString(), "fullscreen", false, std::string(), zoomExtentsStyleSheet(), 0);
    button->setRightAligned(true);
    button->clicked.connect([this]() { onZoomExtentsClicked(); });
    toolbarRow->addItem(button);
}

void CrossSectionViewPanelBase::onZoomExtentsClicked()
{
    if (CrossSectionWidgetBase* widget = plot())
        widget->zoomExtents();
}

void CrossSectionViewPanelBase::loadUserSettings()
{
    QSettings* settings = csvpSettings();
    if (!settings)
        return;
    loadSettings(*settings);
    settings->beginGroup(userSettingsGroup());
    // Taken as stored: the plot itself refuses a ratio it cannot show.
    if (settings->contains(QStringLiteral("aspectRatio")))
        aspectRatio = settings->value(QStringLiteral("aspectRatio")).toDouble();
    settings->endGroup();
}

void CrossSectionViewPanelBase::saveUserSettings()
{
    QSettings* settings = csvpSettings();
    if (!settings)
        return;
    storeSettings(*settings);
    settings->beginGroup(userSettingsGroup());
    settings->setValue(QStringLiteral("aspectRatio"), aspectRatio);
    settings->endGroup();
}

} // namespace kvon
