#include "IFeatureOp.h"

#include "FeatureOpCheckSequence.h"

#include <Oriv_Platform/Log.h>

#include <exception>

namespace kvon {

IFeatureOp::IFeatureOp()
    : m_checks(std::make_unique<FeatureOpCheckSequence>())
{
}

IFeatureOp::~IFeatureOp() = default;

FeatureOpResult IFeatureOp::execute(const Dom& input)
{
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
        onExecuteEnd();
    } else {
        KVON_LOG(Log::Debug, "Feature operation " << ID() << " refused by its checks.");
    }
    m_lastResult = result;
    finished.emit(true, this, result);
    return result;
}

void IFeatureOp::onExecuteBegin() {}

void IFeatureOp::onExecuteEnd() {}

} // namespace kvon
