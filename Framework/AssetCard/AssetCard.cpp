#include "AssetCard.h"

#include <Framework/AssetCard/AssetCardFeature.h>
#include <Framework/AssetCard/PropertyBinderWithFormatting.h>
#include <Framework/AssetCard/UnitBinder.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Application/IFeatureOpCheck.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QRegularExpression>

namespace kvon {

using uiplatform::panel::Row;
using uiplatform::panel::Section;
using uiplatform::widget::Widget;

AssetCard::AssetCard(std::shared_ptr<AssetCardFeature> feature, const ClassFeatureID& id, const std::string& title,
                     const std::wstring& styleSheet)
    : Panel(feature ? feature->getRoot().get() : nullptr, title, "Panel", styleSheet, std::wstring(), true)
    , m_id(id)
    , m_feature(std::move(feature))
{
    setUIStateChangeResponder(nullptr);
}

AssetCard::~AssetCard()
{
    clearPropertyBinders();
}

KvonDocument* AssetCard::doc() const
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocument() : nullptr;
}

Database* AssetCard::db() const
{
    KvonDocument* document = doc();
    KvonModel* model = document ? document->Model() : nullptr;
    return model ? model->Db() : nullptr;
}

EditTool* AssetCard::editTool() const
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    return tools ? dynamic_cast<EditTool*>(tools->CurrentTool()) : nullptr;
}

bool AssetCard::isReadOnly() const
{
    return !editTool() || useForcedReadOnlyMode();
}

bool AssetCard::useForcedReadOnlyMode() const
{
    const IFeatureOpCheck* check = editableCheck();
    return check && !check->isTrue();
}

IFeatureOpCheck* AssetCard::editableCheck() const
{
    return nullptr;
}

void AssetCard::refresh() {}

bool AssetCard::initPanel()
{
    m_needsReposition = true;
    return true;
}

std::vector<std::shared_ptr<Widget>> AssetCard::rowWidgets() const
{
    std::vector<std::shared_ptr<Widget>> widgets;
    for (const auto& child : getChildren(false)) {
        const auto section = std::dynamic_pointer_cast<Section>(child);
        if (!section)
            continue;
        for (const auto& inSection : section->getChildren(false)) {
            const auto row = std::dynamic_pointer_cast<Row>(inSection);
            if (!row)
                continue;
            for (const auto& widget : row->getChildren(false))
                widgets.push_back(widget);
        }
    }
    return widgets;
}

void AssetCard::processReadOnly()
{
    const bool cardReadOnly = isReadOnly();
    for (const auto& widget : rowWidgets()) {
        const std::shared_ptr<Property> editable = widget->getProperty("editable");
        if (!editable)
            continue;
        const std::shared_ptr<Property> tag = widget->getProperty("tag");
        const bool widgetReadOnly = tag && tag->getValue().isArray() && tag->getValue()[size_t(1)].asBool(false);
        editable->setValue(Dom(!cardReadOnly && !widgetReadOnly));
    }
}

void AssetCard::processUiFormatting()
{
    for (const auto& widget : rowWidgets()) {
        const std::shared_ptr<Property> tag = widget->getProperty("tag");
        const std::shared_ptr<Property> regex = widget->getProperty("regexStr");
        if (!tag || !regex || !tag->getValue().isArray())
            continue;
        const Dom& value = tag->getValue();
        const auto unitType = UnitType(value[size_t(0)].asInt(0));
        const std::string unitText = value.size() == 3 ? value[size_t(2)].asString() : std::string();
        const std::string pattern = getNumericRegExStringForInputRestriction(unitType, unitText);
        if (pattern.empty())
            continue;
        Dom restriction = Dom(Dom::Array());
        restriction.append(Dom(pattern));
        restriction.append(Dom(false));
        regex->setValue(restriction);
    }
}

std::string AssetCard::getNumericRegExStringForInputRestriction(UnitType unitType, const std::string& unitText)
{
    if (unitType == UT_None)
        return std::string();
    const std::string unit = PropertyBinderWithFormatting::DisplayedUnitText(unitType, unitText);
    std::string pattern = "^[-+]?[0-9]*\\.?[0-9]{0,4}";
    // A unit such as "ft." or "m^2" is matched as written, not as a pattern.
    if (!unit.empty())
        pattern += "(" + QRegularExpression::escape(QString::fromStdString(unit)).toStdString() + ")?";
    return pattern + "$";
}

uiplatform::widget::UISettings AssetCard::createUISettings(QSettings& settings) const
{
    return uiplatform::widget::UISettings(*this, settings);
}

void AssetCard::loadSettings(QSettings& settings)
{
    Panel::loadSettings(settings);
    const uiplatform::widget::UISettings ui = createUISettings(settings);
    for (const auto& child : getChildren(false)) {
        const auto section = std::dynamic_pointer_cast<Section>(child);
        if (section && !section->getName().empty())
            section->setCollapsed(ui.loadBoolean((section->getName() + "_collapsed").c_str(), false));
    }
}

void AssetCard::storeSettings(QSettings& settings)
{
    Panel::storeSettings(settings);
    uiplatform::widget::UISettings ui = createUISettings(settings);
    for (const auto& child : getChildren(false)) {
        const auto section = std::dynamic_pointer_cast<Section>(child);
        if (section && !section->getName().empty())
            ui.storeBoolean((section->getName() + "_collapsed").c_str(), section->getCollapsed());
    }
}

QSettings* AssetCard::UserSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

void AssetCard::tryStoreSettings()
{
    if (QSettings* settings = UserSettings())
        storeSettings(*settings);
}

void AssetCard::showPanel(bool show)
{
    QSettings* settings = UserSettings();
    if (show) {
        Panel::show();
        if (m_needsReposition && settings)
            loadSettings(*settings);
        m_needsReposition = false;
    } else {
        if (settings)
            storeSettings(*settings);
        Panel::hide();
    }
}

void AssetCard::featuresChanged(int classId)
{
    if (ClassID(classId) == m_id.classID)
        refresh();
}

void AssetCard::featureChanged(int classId, int64_t featureId)
{
    if (ClassID(classId) == m_id.classID && featureId == m_id.featureID)
        refresh();
}

void AssetCard::activeToolChanged(Tool*)
{
    processReadOnly();
}

void AssetCard::unitChanged(UnitType)
{
    for (const auto& binder : m_binders)
        binder->onUnitsChanged();
    processUiFormatting();
}

void AssetCard::unitCultureChanged(UnitCulture) {}
void AssetCard::undoCompleted() {}
void AssetCard::redoCompleted() {}
void AssetCard::selectedPartChanged(const std::string&) {}

void AssetCard::setActive(bool active)
{
    m_active = active;
}

PropertyBinder* AssetCard::addPropertyBinder(std::unique_ptr<PropertyBinder> binder)
{
    m_binders.push_back(std::move(binder));
    return m_binders.back().get();
}

void AssetCard::clearPropertyBinders()
{
    for (const auto& binder : m_binders)
        binder->unbind();
    m_binders.clear();
}

void AssetCard::setTag(Widget* widget, const Dom& tag)
{
    std::shared_ptr<Property> property = widget->getProperty("tag");
    if (!property)
        property = widget->createProperty("tag", Property::ReadWrite);
    property->setValue(tag);
}

void AssetCard::setWidgetUnit(Widget* widget, UnitType unitType, bool readOnly)
{
    if (!widget)
        return;
    Dom tag = Dom(Dom::Array());
    tag.append(Dom(int(unitType)));
    tag.append(Dom(readOnly));
    setTag(widget, tag);
}

void AssetCard::setWidgetUnit(Widget* widget, const std::string& unitText, bool readOnly)
{
    if (!widget)
        return;
    Dom tag = Dom(Dom::Array());
    tag.append(Dom(int(UT_Dimensionless)));
    tag.append(Dom(readOnly));
    if (!unitText.empty())
        tag.append(Dom(unitText));
    setTag(widget, tag);
}

void AssetCard::bindWithFormatting(Widget* widget, Property* viewModel, UnitType unitType, bool readOnly)
{
    const std::shared_ptr<Property> value = widget ? widget->getProperty("value") : nullptr;
    if (!value)
        return;
    setWidgetUnit(widget, unitType, readOnly);
    if (unitType == UT_None)
        return;
    addPropertyBinder(std::make_unique<PropertyBinderWithFormatting>(unitType, false))->bind(value.get(), viewModel);
}

void AssetCard::bindWithFormatting(Widget* widget, Property* viewModel, const std::string& unitText, bool readOnly)
{
    const std::shared_ptr<Property> value = widget ? widget->getProperty("value") : nullptr;
    if (!value)
        return;
    setWidgetUnit(widget, unitText, readOnly);
    addPropertyBinder(std::make_unique<PropertyBinderWithFormatting>(unitText))->bind(value.get(), viewModel);
}

void AssetCard::addPropertyBindersForSpinBox(Widget* widget, UnitType unitType, bool readOnly, Property* value,
                                             Property* minimum, Property* maximum)
{
    if (!widget)
        return;
    setWidgetUnit(widget, unitType, readOnly);
    const auto bindTo = [&](const char* name, Property* viewModel) {
        const std::shared_ptr<Property> property = widget->getProperty(name);
        addPropertyBinder(std::make_unique<PropertyBinderWithUnitType>(unitType))
            ->bind(property.get(), viewModel);
    };
    if (minimum)
        bindTo("minimum", minimum);
    if (maximum)
        bindTo("maximum", maximum);
    if (unsigned(unitType) > 1u) {
        // One unit's text stands before the number.
        const bool before = uiplatform::service::UIPlatform::GetUnit(unitType) == Unit(44);
        auto unit = std::make_unique<UnitBinder>(unitType);
        unit->bind(widget->getProperty(before ? "prefix" : "suffix").get());
        addPropertyBinder(std::move(unit));
    }
    if (value)
        bindTo("value", value);
}

} // namespace kvon
