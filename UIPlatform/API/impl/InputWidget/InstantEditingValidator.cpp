#include <UIPlatform/API/impl/InputWidget/InstantEditingValidator.h>

namespace kvon::uiplatform::inputwidget {

using kvon::Platform::Properties::IValidator;
using kvon::Platform::Properties::Property;

InstantEditingValidator::InstantEditingValidator()
    : SimpleAbstractValidator(false)
{
}

InstantEditingValidator::~InstantEditingValidator() = default;

std::string InstantEditingValidator::getMessage() const
{
    return m_message;
}

void InstantEditingValidator::changing(const Property&, const Property&, const Dom& value, bool*, const Dom*&,
                                       std::unique_ptr<IContext>&)
{
    m_message.clear();
    Property source(nullptr, "source", value, Property::ReadWrite);
    State state = Valid;
    for (const Handlers& chain : m_targetHandlers) {
        Property target(nullptr, "target", Property::ReadWrite);
        source.bindOneWay(&target, true, chain);
        std::vector<TraceEntry> results;
        state = IValidator::TraceAndCollect(&source, &results);
        if (state != Valid) {
            if (!results.empty())
                m_message = results.front().second;
            break;
        }
        source.unbind(&target);
    }
    setState(state);
}

} // namespace kvon::uiplatform::inputwidget
