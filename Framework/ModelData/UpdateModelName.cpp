#include "UpdateModelName.h"

#include <Framework/FeatureOps/EditingEnabled.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

UpdateModelName::UpdateModelName(const std::wstring& name, UserModels* models) : m_name(name), m_models(models)
{
    checks()->addCheck(&EditingEnabled::Global());
}

UpdateModelName::~UpdateModelName() = default;

const char* UpdateModelName::ID() const
{
    return "UpdateModelName";
}

FeatureOpResult UpdateModelName::executeImpl()
{
    const std::string value = input().isString() ? input().asString() : std::string();
    KVON_LOG(Log::Info, "New name: " << value);
    return static_cast<FeatureOpResult>(-1);
}

} // namespace kvon
