#include <UIPlatform/API/impl/Dialog/ProgressDialog.h>

namespace kvon {
namespace uiplatform {

ProgressDialog::ProgressDialog(const std::string& text, const std::wstring& styleSheet, bool lightBox)
    : ProgressDialogBase(text, styleSheet, lightBox, false)
{
}

ProgressDialog::~ProgressDialog() = default;

} // namespace uiplatform
} // namespace kvon
