#include <UIPlatform/API/impl/Dialog/ProgressDialogNonModal.h>

#include <UIPlatform/API/impl/Dialog/ProgressDialogImpl.h>
#include <UIPlatform/API/impl/Dialog/ProgressDialogQt.h>

namespace kvon {
namespace uiplatform {

ProgressDialogNonModal::ProgressDialogNonModal(const std::string& text, const std::wstring& styleSheet)
    : ProgressDialogBase(text, styleSheet, false, true)
{
}

ProgressDialogNonModal::~ProgressDialogNonModal() = default;

void ProgressDialogNonModal::enableMoving(bool enable)
{
    if (kvon::ProgressDialogQt* window = getImpl()->window())
        window->enableMoving(enable);
}

bool ProgressDialogNonModal::isMovingEnabled() const
{
    const kvon::ProgressDialogQt* window = getImpl()->window();
    return window && window->isMovingEnabled();
}

} // namespace uiplatform
} // namespace kvon
