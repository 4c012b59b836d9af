#include "ContourSharedPanelTemplate.h"

#include "ModelPropertyDefinition.h"
#include "SelectionSetHelper.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignViewModule.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace kvon {

namespace {

const double contourLowerMetric = 0.1;
const double contourUpperMetric = 300.0;
const double contourLowerOther = 0.09144;  // 0.3 ft
const double contourUpperOther = 304.8;    // 1000 ft

std::string contourText(const char* text)
{
    return QCoreApplication::translate("ContourSharedPanelTemplateCreator", text).toUtf8().toStdString();
}

Unit contourLengthUnit()
{
    return uiplatform::service::UIPlatform::GetUnit(UT_Length);
}

// The view's contour settings, which the view-settings panel edits too;
// null while no design views are loaded.
DesignViewConfigModel* contourSettings()
{
    DesignViewModule* module = DesignViewModule::Get();
    return module ? module->configModel() : nullptr;
}

// x metres within the limits, formatted in the display unit.
double contourClamped(double metres)
{
    const Unit unit = contourLengthUnit();
    if (!UnitConverter::IsValidUnit(UT_Length, unit))
        return metres;
    const double lower = UnitConverter::UnitToMeters(unit, ContourSharedPanelTemplate::getIntervalLowerLimit());
    const double upper = UnitConverter::UnitToMeters(unit, ContourSharedPanelTemplate::getIntervalUpperLimit());
    return std::max(lower, std::min(upper, metres));
}

std::string contourFormatted(double metres)
{
    const Unit unit = contourLengthUnit();
    if (!UnitConverter::IsValidUnit(UT_Length, unit))
        return PropertyFormatStringUtils::getFormattedDistance(metres, false, true).toStdString();
    return PropertyFormatStringUtils::getConvertedAndFormattedDistance(metres, false, true).toStdString();
}

double contourNumber(const Dom& value, double fallback)
{
    if (value.isNumber())
        return value.asDouble(fallback);
    if (value.isString())
        return StringUtils::String2Double(value.asString(), fallback);
    return fallback;
}

std::shared_ptr<uiplatform::controls::LabeledEditableText> contourField(const RowConfig* config)
{
    const auto& row = config ? config->row() : nullptr;
    return row ? std::dynamic_pointer_cast<uiplatform::controls::LabeledEditableText>(row->getLastChild()) : nullptr;
}

// Registered as the framework library loads.
const bool contourPanelCreatorRegistered = ContourSharedPanelTemplateCreator::Register();

} // namespace

ContourSharedPanelTemplateCreator::~ContourSharedPanelTemplateCreator() = default;

std::shared_ptr<PanelLayoutTemplate> ContourSharedPanelTemplateCreator::createLayoutTemplate()
{
    auto created = std::make_shared<ContourSharedPanelTemplate>();
    created->init();
    return created;
}

bool ContourSharedPanelTemplateCreator::Register()
{
    (void)contourPanelCreatorRegistered;
    return PanelLayoutTemplateCreatorFactory::Instance().registerPanelLayoutTemplateCreator(
        StackFeature::Contours, std::make_shared<ContourSharedPanelTemplateCreator>());
}

ContourSharedPanelTemplate::ContourSharedPanelTemplate()
    : PanelLayoutTemplate(int(StackFeature::Contours))
{
}

ContourSharedPanelTemplate::ContourSharedPanelTemplate(const ContourSharedPanelTemplate& other) = default;
ContourSharedPanelTemplate& ContourSharedPanelTemplate::operator=(const ContourSharedPanelTemplate& other) = default;
ContourSharedPanelTemplate::~ContourSharedPanelTemplate() = default;

double ContourSharedPanelTemplate::getIntervalLowerLimit()
{
    const Unit unit = contourLengthUnit();
    return UnitConverter::MetersToUnit(unit, UnitConverter::IsMetric(unit) ? contourLowerMetric : contourLowerOther);
}

double ContourSharedPanelTemplate::getIntervalUpperLimit()
{
    const Unit unit = contourLengthUnit();
    return UnitConverter::MetersToUnit(unit, UnitConverter::IsMetric(unit) ? contourUpperMetric : contourUpperOther);
}

std::string ContourSharedPanelTemplate::getIntervalToolTip()
{
    return QCoreApplication::translate("ContourSharedPanelTemplateCreator",
                                       "Interval value should be greater than %1 and less than %2")
        .arg(PropertyFormatStringUtils::getFormattedDistance(getIntervalLowerLimit(), true, true),
             PropertyFormatStringUtils::getFormattedDistance(getIntervalUpperLimit(), true, true))
        .toUtf8()
        .toStdString();
}

std::string ContourSharedPanelTemplate::IntervalValidationPattern(const std::string& unitSuffix)
{
    // The suffix is a translated text: escaped, so "ft." or "m (x)" cannot
    // widen what the field accepts.
    return "^[0-9]*\\.?[0-9]*(" + QRegularExpression::escape(QString::fromStdString(unitSuffix)).toStdString()
           + ")?$";
}

ClassFeatureID ContourSharedPanelTemplate::CurrentFeature()
{
    const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance();
    if (!helper)
        return {};
    const std::vector<std::string> names = helper->getAvailableClassNames();
    if (names.size() != 1)
        return {};
    size_t count = 0;
    const SelectionSetHelper::Definitions definitions = helper->getData(names.front(), &count);
    // Several features merge their ids into "various": none of them is the feature.
    if (count != 1)
        return {};
    for (const auto& definition : definitions) {
        if (!definition || definition->getColumnName() != "ID" || !definition->getDatabase())
            continue;
        const std::shared_ptr<Property> value = definition->value();
        return ClassFeatureID(definition->getDatabase()->GetClassID(Utf8ToW(names.front())),
                              value ? value->getValue().asInt(0) : 0);
    }
    return {};
}

void ContourSharedPanelTemplate::init()
{
    const auto self = std::static_pointer_cast<ContourSharedPanelTemplate>(shared_from_this());
    const std::weak_ptr<ContourSharedPanelTemplate> weak = self;
    const auto handler = [weak](void (ContourSharedPanelTemplate::*member)(const Property*, const Dom&)) {
        return [weak, member](const Property* property, const Dom& value) {
            if (const auto alive = weak.lock())
                ((*alive).*member)(property, value);
        };
    };
    const PropertyLayoutDescriptor::Callback showVisibility = [](const std::string&, IViewModelHelper&,
                                                                 const RowConfig* config) {
        DesignViewConfigModel* settings = contourSettings();
        if (config && settings && CurrentFeature().isValid())
            config->value()->setValue(Dom(settings->displayContours()->getValue().asBool(false)));
    };

    const auto contours = RowConfig::ToggleButton("Contours", contourText("Display"), std::wstring());
    contours->value()->bindChanged(this, handler(&ContourSharedPanelTemplate::onContourVisibilityChanged));
    add(contours).setNotBindabledWithModel(true).setEditable(true, true).onShown(showVisibility);

    if (FeatureToggles::isEnabled<FeatureToggles::Site>(0)) {
        const auto overlay = RowConfig::ToggleButton("Display as Overlay", contourText("Display Mode"), std::wstring());
        overlay->value()->bindChanged(this, handler(&ContourSharedPanelTemplate::onContourDisplayModeChanged));
        // The view's settings can tell the mode: the toggle shows it, not
        // whether the lines are shown.
        add(overlay).setNotBindabledWithModel(true).setEditable(true, true).onShown(
            [](const std::string&, IViewModelHelper&, const RowConfig* config) {
                DesignViewConfigModel* settings = contourSettings();
                if (config && settings && CurrentFeature().isValid())
                    config->value()->setValue(Dom(settings->contoursAsOverlay()));
            });
    }

    m_intervalRow = RowConfig::TextfieldForUnitType(UT_Length, "Minor Interval", contourText("Minor Interval"), true);
    m_intervalRow->value()->bindChanged(this, handler(&ContourSharedPanelTemplate::onMinIntervalChanged));
    add(m_intervalRow)
        .setNotBindabledWithModel(true)
        .setEditable(false, true)
        .addUnitConverters(UT_Length, UOM_None, UOM_None)
        .setToolTip(getIntervalToolTip())
        .onShown([](const std::string&, IViewModelHelper&, const RowConfig* config) {
            DesignViewConfigModel* settings = contourSettings();
            if (!config || !settings || !CurrentFeature().isValid())
                return;
            config->editable()->setValue(Dom(settings->displayContours()->getValue().asBool(false)));
            const double stored = contourNumber(settings->minorInterval()->getValue(), 0.0);
            const double clamped = contourClamped(stored);
            config->value()->setValue(Dom(contourFormatted(clamped)));
            if (stored > clamped)
                settings->minorInterval()->setValue(Dom(clamped));
        })
        .onBind([](const std::string&, IViewModelHelper&, const RowConfig* config) {
            if (const auto field = contourField(config))
                field->setValidationRegexStr(
                    IntervalValidationPattern(PropertyFormatStringUtils::getUnitSuffix().toStdString()), false);
        });
}

bool ContourSharedPanelTemplate::show(StackClient& client, IViewModelHelper& helper)
{
    if (helper.numberOfFeatures() >= 2)
        return false;
    return PanelLayoutTemplate::show(client, helper);
}

void ContourSharedPanelTemplate::onContourVisibilityChanged(const Property* property, const Dom& value)
{
    if (!property || !CurrentFeature().isValid())
        return;
    DesignViewConfigModel* settings = contourSettings();
    if (!settings)
        return;
    if (m_intervalRow)
        m_intervalRow->editable()->setValue(value);
    settings->displayContours()->setValue(Dom(value.asBool(false)));
}

void ContourSharedPanelTemplate::onContourDisplayModeChanged(const Property* property, const Dom&)
{
    if (!property || !CurrentFeature().isValid())
        return;
    if (DesignViewConfigModel* settings = contourSettings())
        settings->setContoursAsOverlay(property->getValue().asBool(false));
}

void ContourSharedPanelTemplate::onMinIntervalChanged(const Property* property, const Dom& value)
{
    if (!property)
        return;
    double v = contourNumber(value, 0.0);
    if (m_intervalRow) {
        const double lower = getIntervalLowerLimit();
        const double upper = getIntervalUpperLimit();
        const double limited = !(v >= lower) ? lower : (v > upper ? upper : v);
        // The row's new value comes back through this handler, which then
        // stores it.
        if (limited != v && m_intervalRow->value()->setValue(Dom(limited)))
            return;
        v = limited;
    }
    v = UnitConverter::UnitToMeters(contourLengthUnit(), v);
    if (!CurrentFeature().isValid())
        return;
    DesignViewConfigModel* settings = contourSettings();
    if (!settings)
        return;
    settings->minorInterval()->setValue(Dom(v));
    if (const auto field = contourField(m_intervalRow.get()))
        field->setDisplayValue(contourFormatted(contourClamped(v)));
}

} // namespace kvon
