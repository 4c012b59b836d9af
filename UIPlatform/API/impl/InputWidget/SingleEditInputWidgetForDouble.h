#pragma once

// The numeric single-edit input: bound to a tool's source and target
// properties with unit conversion, formatting, parsing and validation.

#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidget.h>

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <limits>
#include <memory>

class QValidator;

namespace kvon::uiplatform::inputwidget {

class SingleEditInputWidgetForDouble : public SingleEditInputWidget {
public:
    using Handlers = kvon::Platform::Properties::Property::Handlers;

    using SingleEditInputWidget::SingleEditInputWidget;
    ~SingleEditInputWidgetForDouble() override;

    void setupUi(const std::string& title, const std::string& value, const std::string& name) override;

    // The typed text must lie within [minimum, maximum]; the caller knows
    // the range of its quantity (an offset may be negative).
    static std::shared_ptr<SingleEditInputWidgetForDouble>
    Create(Property* source, Property* target, kvon::UnitType unitType, bool noPostfix, Property* lock,
           const Handlers& sourceHandlers, const Handlers& targetHandlers, double minimum = 0.0,
           double maximum = std::numeric_limits<double>::max());

    void bindValueSource(Property* source, int displayPrecision, int editPrecision, const Handlers& handlers);
    void bindValueTarget(Property* target, const Handlers& handlers);

    const QValidator* qValidator() const { return m_qValidator.get(); }

private:
    std::unique_ptr<QValidator> m_qValidator;
};

} // namespace kvon::uiplatform::inputwidget
