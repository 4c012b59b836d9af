#pragma once

// Progress of work that the caller does itself on the main thread, in an
// application-modal window over the (optionally dimmed) main window: an
// animation, a text, an optional percentage and an optional Cancel button.
// There is no event loop of its own: every change processes the pending
// events once (see ProgressDialogImpl for the rules that keep that safe).

#include <UIPlatform/API/impl/Dialog/ProgressDialogBase.h>

#include <string>

namespace kvon {
namespace uiplatform {

class ProgressDialog : public ProgressDialogBase {
public:
    // Application-modal over the main window; lightBox dims the main window
    // for the dialog's life.
    explicit ProgressDialog(const std::string& text = std::string(), const std::wstring& styleSheet = std::wstring(),
                            bool lightBox = true);
    ~ProgressDialog() override;
};

} // namespace uiplatform
} // namespace kvon
