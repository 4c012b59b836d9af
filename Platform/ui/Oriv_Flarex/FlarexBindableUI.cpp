#include "FlarexBindableUI.h"

#include "FlarexBinding.h"

#include <atomic>
#include <utility>

namespace kvon {

namespace {

std::wstring flarexBindableNewUid()
{
    static std::atomic<unsigned long long> next{1};
    return L"ui-" + std::to_wstring(next++);
}

} // namespace

FlarexBindableUI::FlarexBindableUI(FlashGizmo* gizmo)
    : m_uid(flarexBindableNewUid())
    , m_gizmo(gizmo)
{
}

FlarexBindableUI::FlarexBindableUI(std::wstring uid)
    : m_uid(std::move(uid))
{
}

FlarexBindableUI::~FlarexBindableUI() = default;

const std::wstring& FlarexBindableUI::uid() const
{
    return m_uid;
}

bool FlarexBindableUI::addBinding(const std::shared_ptr<FlarexBinding>& binding)
{
    if (!binding || m_byName.count(binding->name()))
        return false;
    m_byName.emplace(binding->name(), binding);
    m_bindings.push_back(binding);
    return true;
}

FlarexBinding* FlarexBindableUI::binding(const std::string& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second.get();
}

std::vector<std::shared_ptr<FlarexBinding>> FlarexBindableUI::bindings() const
{
    return m_bindings;
}

void FlarexBindableUI::syncUI()
{
    updateBindingStates();
    Q_EMIT bindingsSynced();
}

void FlarexBindableUI::updateBindingStates() {}

FlarexBinding* FlarexBindableUI::getBindingByName(const std::string& name, const QVariant&)
{
    return binding(name);
}

} // namespace kvon
