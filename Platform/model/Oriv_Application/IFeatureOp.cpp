/*
 * Runs an operation behind its checks and reports the outcome. Setting the trigger property, an
 * emission of a connected signal and a direct call all lead to execute(), which stores the input,
 * asks the check sequence, runs the steps and emits finished.
 */
#include "IFeatureOp.h"

#include "FeatureOpCheckSequence.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>

#include <exception>

namespace kvon {

using Platform::Properties::Property;

IFeatureOp::IFeatureOp()
    : m_checks(std::make_unique<FeatureOpCheckSequence>())
    , m_trigger(std::make_shared<Property>(nullptr, "trigger", Property::Write))
{
    m_trigger->bindChanged(this, [this](const Property*, const Dom& value) { execute(value); });
}

IFeatureOp::~IFeatureOp()
{
    // trigger() hands out a shared property that may outlive the operation, and its binding
    // captures this, so it has to go here.
    m_trigger->unbind(this);
    signals::disconnect_all(m_connections, true);
}

void IFeatureOp::connect(signals::signal<void()>& signal, Property* editable)
{
    // No argument is passed, so a run started by a signal replaces the stored input with an empty
    // Dom.
    m_connections.add(signal.connect([this] { execute(); }));
    if (editable)
        m_checks->passed()->bindOneWay(editable, true);
}

FeatureOpResult IFeatureOp::execute(const Dom& input)
{
    // Stored before the checks are asked, so input() shows the latest argument even after a
    // refusal.
    m_input = input;
    FeatureOpResult result = FeatureOpResult::Refused;
    if (m_checks->isTrue()) {
        onExecuteBegin();
        try {
            result = executeImpl();
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, "Feature operation " << ID() << " failed: " << e.what());
            result = FeatureOpResult::Failure;
        } catch (...) {
            KVON_LOG(Log::Error, "Feature operation " << ID() << " failed.");
            result = FeatureOpResult::Failure;
        }
        // Reached after a caught exception too, so each onExecuteBegin() that returned is matched
        // by this call.
        onExecuteEnd();
    } else {
        KVON_LOG(Log::Debug, "Feature operation " << ID() << " refused by its checks.");
    }
    // Set before the signal so that listeners calling lastResult() see this run.
    m_lastResult = result;
    finished.emit(true, this, result);
    return result;
}

void IFeatureOp::onExecuteBegin() {}

void IFeatureOp::onExecuteEnd() {}

} // namespace kvon
