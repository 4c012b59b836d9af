#pragma once

// "Setup user defined colors": a theme's buckets in a table whose colours
// the user edits one by one; each change goes straight into the theme, and
// the caller reads the colours back when the dialog is accepted.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <memory>

class QDialogButtonBox;
class QTableView;

namespace kvon {

namespace api {
class ATheme;
}

class UserColorTableDlg : public StylizedDialog {
    Q_OBJECT

public:
    UserColorTableDlg(const std::shared_ptr<api::ATheme>& theme, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~UserColorTableDlg() override;

    QTableView* colorTableView() const { return m_view; }

private:
    QTableView* m_view = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace kvon
