/*
 * Replaces a number on its way through a binding by a converted copy, which lives in the context
 * handed back to the caller.
 */
#include <Oriv_Platform/Properties/UnitChanger.h>

#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon::Platform::Properties {

UnitChanger::UnitChanger(Unit from, Unit to) : m_from(from), m_to(to) {}

UnitChanger::~UnitChanger() = default;

void UnitChanger::changing(const Property&, const Property&, const Dom& value, bool*, const Dom*& newValue,
                           std::unique_ptr<IContext>& context)
{
    // With equal units, newValue and context stay as they were, so the source value goes through
    // uncopied.
    if (m_from == m_to)
        return;
    Dom converted;
    if (value.isNumber()) {
        converted = Dom(UnitConverter::UnitToUnit(m_from, m_to, value.asDouble()));
    } else if (value.isArray() && convertArrays) {
        converted = value;
        for (Dom& element : converted.array())
            if (element.isNumber())
                element = Dom(UnitConverter::UnitToUnit(m_from, m_to, element.asDouble()));
    } else {
        return;
    }
    auto replacement = std::make_unique<DomContext>(std::move(converted));
    // The pointer outlives the move below: moving a unique_ptr hands over ownership without
    // relocating the DomContext.
    newValue = &replacement->value;
    context = std::move(replacement);
}

} // namespace kvon::Platform::Properties
