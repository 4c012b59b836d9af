#pragma once

// A UI of the canvas that movies send commands to: a command dispatcher
// with the uid under which the movie addresses it.

#include <Oriv_Platform/Services/CmdDispatch.h>

#include <string>

namespace kvon {

class FlarexBindableUI : public CmdDispatch {
public:
    explicit FlarexBindableUI(std::wstring uid);
    ~FlarexBindableUI() override;

    const std::wstring& uid() const;

private:
    const std::wstring m_uid;
};

} // namespace kvon
