/*
 * Turns the state of two buttons and a check box into a provider GUID and a yes or no; both are
 * read from the widgets on request, so the caller must ask while the dialog still exists.
 */
#include "ZorvikProviderChooseDlg.h"

#include "ui_ZorvikProviderChooseDlg.h"

#include <Oriv_DataTranslation/CloudDataProvider.h>

namespace kvon {

ZorvikProviderChooseDlg::ZorvikProviderChooseDlg(QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
    , m_ui(std::make_shared<Ui::ZorvikProviderChooseDlg>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowContextHelpButtonHint));
}

ZorvikProviderChooseDlg::~ZorvikProviderChooseDlg() = default;

const wchar_t* ZorvikProviderChooseDlg::selectedProviderGuid() const
{
    if (m_ui->btnKordex->isChecked())
        return api::Zorvik3DCloudDataImportConfig::PROVIDER_GUID();
    if (m_ui->btnLodar->isChecked())
        return api::LodarZorvikCloudDataImportConfig::PROVIDER_GUID();
    // Neither button checked means the 2-D overlay, so there is no separate "nothing chosen"
    // result.
    return api::Zorvik2DCloudDataImportConfig::PROVIDER_GUID();
}

bool ZorvikProviderChooseDlg::applyToNextFiles() const
{
    return m_ui->cbFlag->isChecked();
}

} // namespace kvon
