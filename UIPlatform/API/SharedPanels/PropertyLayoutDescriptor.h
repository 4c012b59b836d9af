#pragma once

// One row of a panel template: a row configuration and what it takes to bind
// that row to a view-model property (the handlers on the way to the row and
// back, the editable policy, the callbacks on bind and on show). Setters
// return the descriptor so that panel code configures a row in one chain.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

namespace Platform::Properties {
class IModificator;
class IPropertyBindingHandler;
class IValidator;
} // namespace Platform::Properties

class IViewModelHelper;
class RowConfig;

class PropertyLayoutDescriptor {
public:
    enum Direction : int { Both = 0, ToView = 1, FromView = 2 };
    using HandlerPtr = std::shared_ptr<Platform::Properties::IPropertyBindingHandler>;
    using Handlers = std::vector<HandlerPtr>;
    using Callback = std::function<void(const std::string& panelTag, IViewModelHelper&, const RowConfig*)>;

    explicit PropertyLayoutDescriptor(std::shared_ptr<const RowConfig> rowConfig);
    PropertyLayoutDescriptor(const PropertyLayoutDescriptor&) = default;
    PropertyLayoutDescriptor& operator=(const PropertyLayoutDescriptor&) = default;
    virtual ~PropertyLayoutDescriptor();

    const std::shared_ptr<const RowConfig>& rowConfig() const { return m_rowConfig; }
    std::string propertyName() const;

    PropertyLayoutDescriptor& setToolTip(const std::string& text);
    PropertyLayoutDescriptor& setConfigurable(bool configurable);
    PropertyLayoutDescriptor& setDynamic(bool dynamic);
    PropertyLayoutDescriptor& setHidable(bool hideable);
    PropertyLayoutDescriptor& setEditable(bool editable, bool keepEditable);
    PropertyLayoutDescriptor& setIgnored(bool ignored);
    bool isIgnored() const { return m_ignored; }
    PropertyLayoutDescriptor& setNotBindabledWithModel(bool notBindable);
    // True while the row is bound to the view model (not marked unbindable).
    bool isBoundWithModel() const { return !m_notBindableWithModel; }

    PropertyLayoutDescriptor& addFormatter(const std::shared_ptr<Platform::Properties::IModificator>& formatter);
    PropertyLayoutDescriptor& addHandler(const HandlerPtr& handler, Direction direction, bool atFront);
    // 49 (no unit) stands for the default: the display unit the user chose,
    // the model unit of the type.
    PropertyLayoutDescriptor& addUnitConverters(UnitType unitType, Unit displayUnit, Unit modelUnit);
    PropertyLayoutDescriptor& addValidator(const std::shared_ptr<Platform::Properties::IValidator>& validator,
                                           bool wrapperAtFront, bool validatorAtFront);
    PropertyLayoutDescriptor& onBind(Callback callback);
    PropertyLayoutDescriptor& onShown(Callback callback);

    const Handlers& toViewHandlers() const { return m_toView; }
    const Handlers& fromViewHandlers() const { return m_fromView; }

    // False when the view model has no such property: the row is left out.
    virtual bool bind(const std::string& panelTag, IViewModelHelper& helper);
    bool checkShown(const std::string& panelTag, IViewModelHelper& helper);

private:
    std::shared_ptr<const RowConfig> m_rowConfig;
    Handlers m_toView;
    Handlers m_fromView;
    Callback m_onBind;
    Callback m_onShown;
    bool m_keepEditable = false;
    bool m_ignored = false;
    bool m_notBindableWithModel = false;
};

} // namespace kvon
