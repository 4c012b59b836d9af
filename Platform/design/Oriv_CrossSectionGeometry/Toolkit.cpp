#include "Toolkit.h"

#include "Assembly.h"
#include "IDefinitionTemplateLoader.h"

#include <atomic>
#include <chrono>

namespace vrex::api::ComponentModel {

Toolkit::Toolkit() = default;

Toolkit::Toolkit(std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> loader) : m_loader(std::move(loader))
{
}

Toolkit::~Toolkit() = default;
Toolkit::Toolkit(const Toolkit&) = default;
Toolkit& Toolkit::operator=(const Toolkit&) = default;

bool Toolkit::valid() const
{
    return false;
}

bool Toolkit::generateNewId(Reference& reference) const
{
    // Seeded from the clock so that ids of two runs rarely meet in one model.
    static std::atomic<int64_t> next{
        int64_t(std::chrono::system_clock::now().time_since_epoch().count() & 0x3FFFFFFFFFFF) << 8};
    reference.id = ++next;
    return true;
}

Toolkit makeComponentToolkit(std::unique_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> loader)
{
    return Toolkit(std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader>(std::move(loader)));
}

} // namespace vrex::api::ComponentModel
