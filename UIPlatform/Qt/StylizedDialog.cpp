#include <UIPlatform/Qt/StylizedDialog.h>

#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <Oriv_Platform/Services/FeatureToggles.h>

namespace kvon {

StylizedDialog::StylizedDialog(QWidget* parent, Qt::WindowFlags flags, const std::wstring& styleSheet)
    : QDialog(parent, flags)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (FeatureToggles::isEnabled<FeatureToggles::UI>(0, false))
        uiplatform::styles::StyleSheetReader::ApplyStyle(this, styleSheet, std::wstring());
}

StylizedDialog::~StylizedDialog() = default;

} // namespace kvon
