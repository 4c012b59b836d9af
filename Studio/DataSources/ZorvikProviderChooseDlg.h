#pragma once

// Asks how a dropped drawing file is to be imported: as a civil-design
// model, as 3-D objects or as a 2-D overlay. "Do this for the next files"
// lets the caller reuse the answer for the rest of the drop.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <memory>

namespace Ui {
class ZorvikProviderChooseDlg;
}

namespace kvon {

class ZorvikProviderChooseDlg : public StylizedDialog {
    Q_OBJECT

public:
    explicit ZorvikProviderChooseDlg(QWidget* parent);
    ~ZorvikProviderChooseDlg() override;

    // The provider GUID of the chosen kind; never null.
    const wchar_t* selectedProviderGuid() const;
    bool applyToNextFiles() const;

private:
    std::shared_ptr<Ui::ZorvikProviderChooseDlg> m_ui;
};

} // namespace kvon
