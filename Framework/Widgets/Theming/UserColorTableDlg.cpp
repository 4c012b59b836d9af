/*
 * Builds a dialog around a table in which a theme's colours are edited: ColorTableModel presents
 * the theme, ColorTableDelegate handles the cells, and the buttons merely end the dialog. All the
 * work is done in the constructor, where the model must be attached before the columns are sized.
 */
#include "UserColorTableDlg.h"

#include "ColorTableDelegate.h"
#include "ColorTableModel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace kvon {

UserColorTableDlg::UserColorTableDlg(const std::shared_ptr<api::ATheme>& theme, QWidget* parent,
                                     Qt::WindowFlags flags)
    : StylizedDialog(parent, flags, L"BaseStyle.qss")
{
    setObjectName(QStringLiteral("UserColorTableDlg"));
    resize(439, 284);
    setWindowTitle(tr("Setup user defined colors"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("colorTableView"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->horizontalHeader()->setCascadingSectionResizes(false);
    m_view->verticalHeader()->setVisible(false);
    layout->addWidget(m_view);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttons);
    // Both buttons only set the dialog's result. Neither touches the theme, so colours changed
    // before Cancel stay in the object that was passed in.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The view owns neither its model nor its delegate; the dialog as parent deletes them.
    m_view->setModel(new ColorTableModel(theme, this));
    m_view->setItemDelegate(new ColorTableDelegate(this));
    QHeaderView* header = m_view->horizontalHeader();
    header->setStretchLastSection(true);
    // Sizing by column index needs existing sections, and the header has none until the model is
    // set.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 100);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
}

UserColorTableDlg::~UserColorTableDlg() = default;

} // namespace kvon
