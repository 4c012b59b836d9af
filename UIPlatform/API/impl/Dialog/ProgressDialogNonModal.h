#pragma once

// The progress dialog that leaves the rest of the application usable: the
// same window as ProgressDialog, not modal, never dimming the main window,
// and movable by dragging once enableMoving(true) is called.

#include <UIPlatform/API/impl/Dialog/ProgressDialogBase.h>

#include <string>

namespace kvon {
namespace uiplatform {

class ProgressDialogNonModal : public ProgressDialogBase {
public:
    // Non-modal, without light box; the user may drag it once moving is on.
    explicit ProgressDialogNonModal(const std::string& text = std::string(),
                                    const std::wstring& styleSheet = std::wstring());
    ~ProgressDialogNonModal() override;

    void enableMoving(bool enable);
    bool isMovingEnabled() const;
};

} // namespace uiplatform
} // namespace kvon
