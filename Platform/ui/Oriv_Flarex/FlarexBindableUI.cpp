#include "FlarexBindableUI.h"

#include <utility>

namespace kvon {

FlarexBindableUI::FlarexBindableUI(std::wstring uid)
    : m_uid(std::move(uid))
{
}

FlarexBindableUI::~FlarexBindableUI() = default;

const std::wstring& FlarexBindableUI::uid() const
{
    return m_uid;
}

} // namespace kvon
