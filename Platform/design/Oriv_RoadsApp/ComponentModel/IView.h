#pragma once

// How a component-road controller speaks to the user; implemented by the
// tool that owns it.

#include <string>

namespace kvon::ComponentModel {

class IView {
public:
    enum TipKind { TipFailure, TipWarning, TipSuccess, TipInformation };
    virtual ~IView();
    // A bottom-screen tip.
    virtual void showTip(TipKind kind, const std::wstring& text) = 0;
};

} // namespace kvon::ComponentModel
