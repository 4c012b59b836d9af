/*
 * Splits a group of values between two handlers: m_inputs shows the active one as a field and
 * m_annotations shows the others as labels. createUi registers values that accept input with
 * m_manager, whose activated and deactivated signals then swap field and label. Most other calls
 * are simply passed on to both handlers, and to the manager as well where values are removed.
 */
#include "CompositeInputWidgetUiHandler.h"

#include "Annotation/AnnotationUiHandler.h"
#include "InputWidgetUiHandler.h"
#include "InputWidgetUiManager.h"

#include <Framework/KvonView.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_Platform/Properties/Property.h>

namespace kvon {
namespace DesignGeometry {

// journal and style are copied, not moved, because three handlers share them and the order in
// which arguments are evaluated is not fixed.
CompositeInputWidgetUiHandler::CompositeInputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                             std::shared_ptr<Dom> style)
    : CompositeInputWidgetUiHandler(tool, journal, style, std::make_unique<AnnotationUiHandler>(tool, journal, style),
                                    std::make_unique<InputWidgetUiHandler>(tool, journal, style))
{
}

CompositeInputWidgetUiHandler::CompositeInputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                             std::shared_ptr<Dom> style,
                                                             std::unique_ptr<AnnotationUiHandler> annotations,
                                                             std::unique_ptr<InputWidgetUiHandler> inputs)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style)), m_annotations(std::move(annotations)),
      m_inputs(std::move(inputs)), m_manager(std::make_unique<InputWidgetUiManager>())
{
    // Connected before any value can be added, so the first activation already reaches
    // onFieldActivated.
    m_connections += m_manager->deactivated.connect(
        [this](const InputWidgetUiInformation& field) { onFieldDeactivated(field); });
    m_connections += m_manager->activated.connect(
        [this](const InputWidgetUiInformation& field) { onFieldActivated(field); });
    m_manager->installEventFilter(view());
}

CompositeInputWidgetUiHandler::~CompositeInputWidgetUiHandler()
{
    signals::disconnect_all(m_connections, true);
    // The signals are cut first so that no swap reaches a handler being destroyed. The event
    // filter must come off while the manager still exists, and the manager goes before the two
    // handlers that its callbacks use.
    m_manager->removeEventFilter(view());
    m_manager.reset();
    m_inputs.reset();
    m_annotations.reset();
}

void CompositeInputWidgetUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& property)
{
    if (!source || !property)
        return;
    const auto binding = getBindingHandler(*source, *property);
    const auto action = getActionBindingHandler(*source, *property);
    // With only one of the two handlers present, the value skips registration and becomes a plain
    // label.
    if (binding && action) {
        const Dom id = binding->getElementIdDom(*source);
        // An id that is not an object gives an empty base id, and the action handler is asked with
        // that.
        const std::string baseId = id.isObject() ? id["BaseId"].asString() : std::string();
        if (!action->hasElementAction(baseId, source->getName()))
            return;
        if (action->getElementActionProperty(baseId, source->getName())) {
            m_manager->add(source, property);
            // Adding may make this value the current one at once. It is then shown as a field, and
            // falling through to createUi below would put a label on top of it.
            if (m_manager->currentName() == property->getName())
                return;
        }
    }
    m_annotations->createUi(source, property);
}

void CompositeInputWidgetUiHandler::onFieldDeactivated(const InputWidgetUiInformation& field)
{
    if (!field.property)
        return;
    // Calls the input handler directly: this class's own removeUi would also make the manager
    // forget the value, and it could not be activated again.
    m_inputs->removeUi({field.property->getName()});
    m_annotations->createUi(field.source, field.property);
}

void CompositeInputWidgetUiHandler::onFieldActivated(const InputWidgetUiInformation& field)
{
    if (!field.property)
        return;
    // The label gives way to the field.
    m_annotations->removeUi({field.property->getName()});
    m_inputs->createUi(field.source, field.property);
}

void CompositeInputWidgetUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    m_annotations->onPropertyChanged(property, value);
    m_inputs->onPropertyChanged(property, value);
}

void CompositeInputWidgetUiHandler::onUnitChanged(const std::shared_ptr<PropertyList>& properties)
{
    m_annotations->onUnitChanged(properties);
    m_inputs->onUnitChanged(properties);
}

void CompositeInputWidgetUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    m_annotations->synchronize(properties);
    m_inputs->synchronize(properties);
    // The manager drops missing values as well, otherwise it could still activate one whose
    // property is gone.
    m_manager->removeMissing(properties);
}

void CompositeInputWidgetUiHandler::clearAll()
{
    m_annotations->clearAll();
    m_inputs->clearAll();
    m_manager->clear();
}

// Takes the names out for good, from the manager too, unlike the swaps above that only exchange a
// field and a label.
void CompositeInputWidgetUiHandler::removeUi(const std::vector<std::string>& names)
{
    m_annotations->removeUi(names);
    m_inputs->removeUi(names);
    m_manager->removeNames(names);
}

void CompositeInputWidgetUiHandler::hideAll()
{
    m_annotations->hideAll();
    m_inputs->hideAll();
}

void CompositeInputWidgetUiHandler::showAll()
{
    m_annotations->showAll();
    m_inputs->showAll();
}

// Both handlers get the same change object, the field first, and the result is true only if both
// return true.
bool CompositeInputWidgetUiHandler::onGizmoUpdate(float x, float y, double time,
                                                  DesignGeometryUI::ViewChangeInfo& change)
{
    // Labels follow the view only when the field did.
    return m_inputs->onGizmoUpdate(x, y, time, change) && m_annotations->onGizmoUpdate(x, y, time, change);
}

} // namespace DesignGeometry
} // namespace kvon
