#pragma once

// Builds the property panels of one stack client from a panel schema file:
// for every asset class type of the file a collection of panel templates,
// each row made from its property definition, with the callbacks, factories,
// validators and formatters that the file cannot express registered here
// first. Callers construct it, register, call enableDefaultValidators, then
// initPanels, and read the collections.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace kvon {

namespace Platform::Properties {
class AbstractValidatorGroup;
class IPropertyBindingHandler;
class IValidator;
} // namespace Platform::Properties

namespace LayoutManagement {
class PanelLayoutParser;
struct Origin;
} // namespace LayoutManagement

class StackClient;
class RowConfig;
class PanelLayoutTemplate;
class PanelLayoutTemplatesCollection;
class IViewModelHelper;
class IStyleControlCallbackFactory;
class ILinkImageCallbackFactory;
class IPanelTranslationProviderFactory;
class StackClientPropertyDef;

class PanelLayoutHelper {
public:
    using ValidatorPtr = std::shared_ptr<Platform::Properties::IValidator>;
    using ValidatorFactory = std::function<ValidatorPtr(UnitType unitType, const Dom& parameters)>;
    using ValidatorFactories = std::unordered_map<std::string, ValidatorFactory>;
    using ValidatorGroups =
        std::unordered_map<std::string, std::shared_ptr<Platform::Properties::AbstractValidatorGroup>>;
    using PanelPropertyKey = std::pair<std::string, std::string>;
    using LinkfieldCallback = std::function<void(const RowConfig&)>;
    using SliderDraggedCallback = std::function<void(const Dom&)>;
    using CustomRowConfigFactory =
        std::function<std::shared_ptr<RowConfig>(const std::string& panel, const std::string& property)>;
    using OnBindHandler = std::function<void(const std::string&, IViewModelHelper&, const RowConfig*)>;
    using Collections = std::unordered_map<std::string, std::shared_ptr<PanelLayoutTemplatesCollection>>;

    PanelLayoutHelper(std::shared_ptr<StackClient> stackClient, const std::wstring& path);
    PanelLayoutHelper(const PanelLayoutHelper&);
    PanelLayoutHelper& operator=(const PanelLayoutHelper&);
    virtual ~PanelLayoutHelper();

    const Collections& getPanelLayoutCollectionsMap() const { return m_collections; }
    const std::shared_ptr<LayoutManagement::PanelLayoutParser>& getPanelLayoutParser() const { return m_parser; }
    // Inserts an empty entry for a class type that has no collection.
    const std::shared_ptr<PanelLayoutTemplatesCollection>& operator[](const std::string& classType);

    void registerTranslationProviderFactory(std::shared_ptr<IPanelTranslationProviderFactory> factory);
    void registerPropertyBindingHandler(const std::shared_ptr<Platform::Properties::IPropertyBindingHandler>& handler);
    void registerStylePickerCallbackFactory(const std::shared_ptr<IStyleControlCallbackFactory>& factory);
    void registerFacetedPickerCallbackFactory(const std::shared_ptr<ILinkImageCallbackFactory>& factory);
    void registerCustomRowConfigFactory(const CustomRowConfigFactory& factory);
    void registerLinkfieldCallback(const std::string& panel, const std::string& property,
                                   const LinkfieldCallback& callback);
    void registerSliderDraggedCallback(const std::string& panel, const std::string& property,
                                       const SliderDraggedCallback& callback);
    void registerOnBindHandler(const std::string& property, const OnBindHandler& handler);

    // Validators by name. Own factories come before the shared defaults.
    bool registerValidatorFactory(const std::string& name, ValidatorFactory factory, bool replace);
    bool registerValidatorGroup(const std::string& name,
                                std::shared_ptr<Platform::Properties::AbstractValidatorGroup> group, bool replace);
    void setValidatorFactories(const ValidatorFactories& factories);
    void setValidatorFactories(ValidatorFactories&& factories);
    // "NumericValue", "PositiveNumericValue", "NumericRange" (shared by every
    // helper) and this helper's own "Group".
    void enableDefaultValidators();
    ValidatorPtr getValidator(const std::string& name, UnitType unitType, const Dom& parameters) const;

    void initPanels();

    // Adds a configurable row for a stack client's attribute, unless the
    // template has one of that name.
    static void AddPropertyToPanel(const StackClientPropertyDef* definition, PanelLayoutTemplate* panelTemplate);
    static std::string CreateSuffixFromUnits(UnitType unitType, Unit unit);

private:
    ValidatorFactory makeGroupFactory() const;
    std::shared_ptr<PanelLayoutTemplate> createLayoutForBuiltinSharedPanel(const std::string& panelName) const;

    std::shared_ptr<StackClient> m_stackClient;
    ValidatorFactories m_validatorFactories;
    std::shared_ptr<const ValidatorFactories> m_defaultValidatorFactories;
    // Shared with this helper's "Group" factory, which holds it weakly.
    std::shared_ptr<ValidatorGroups> m_validatorGroups;
    std::shared_ptr<IPanelTranslationProviderFactory> m_translationProviderFactory;
    std::map<PanelPropertyKey, LinkfieldCallback> m_linkfieldCallbacks;
    std::map<PanelPropertyKey, SliderDraggedCallback> m_sliderDraggedCallbacks;
    Collections m_collections;
    std::shared_ptr<Platform::Properties::IPropertyBindingHandler> m_propertyBindingHandler;
    std::shared_ptr<IStyleControlCallbackFactory> m_stylePickerCallbackFactory;
    std::shared_ptr<ILinkImageCallbackFactory> m_facetedPickerCallbackFactory;
    CustomRowConfigFactory m_customRowConfigFactory;
    std::map<std::string, OnBindHandler> m_onBindHandlers;
    std::shared_ptr<LayoutManagement::PanelLayoutParser> m_parser;
    std::shared_ptr<const LayoutManagement::Origin> m_origin;
};

} // namespace kvon
