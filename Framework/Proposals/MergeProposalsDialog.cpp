/*
 * Fills a list with the proposals that can be merged into the active one and reports the entry the
 * user leaves current. All the work is done in the constructor; afterwards name() only reads the
 * view.
 */
#include "MergeProposalsDialog.h"

#include "ui_MergeProposalsDialog.h"

#include <Oriv_CoreAPI/CoreModel.h>

#include <QStringList>
#include <QStringListModel>

namespace kvon {

MergeProposalsDialog::MergeProposalsDialog(api::CoreModel* model, QWidget* parent, const QString& preselect)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss"),
      m_ui(std::make_unique<Ui::MergeProposalsDialog>()),
      m_names(new QStringListModel(this))
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    std::wstring active;
    QStringList names;
    if (model)
        for (const std::wstring& proposal : model->ListProposals(&active))
            names << QString::fromStdWString(proposal);
    // ListProposals also returns the active proposal, which cannot be merged into itself.
    names.removeAll(QString::fromStdWString(active));

    m_ui->label->setText(tr("Select proposal to merge into \"%1\"").arg(QString::fromStdWString(active)));
    m_names->setStringList(names);
    m_ui->listView->setModel(m_names);

    // With A and B listed, preselecting B gives index 1, while an empty name gives -1 and leaves
    // no entry current.
    int current = names.indexOf(preselect);
    if (current < 0 && names.size() == 1)
        current = 0;
    if (current >= 0)
        m_ui->listView->setCurrentIndex(m_names->index(current));
}

// Defined here because the unique_ptr needs the complete Ui type to delete it.
MergeProposalsDialog::~MergeProposalsDialog() = default;

QString MergeProposalsDialog::name() const
{
    const QModelIndex current = m_ui->listView->currentIndex();
    return current.isValid() ? current.data(Qt::DisplayRole).toString() : QString();
}

} // namespace kvon
