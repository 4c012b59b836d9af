#pragma once

// Lets the user pick the proposal to merge into the active one: every
// proposal of the model but the active one, in the store's order.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QString>

#include <memory>

class QStringListModel;

namespace Ui {
class MergeProposalsDialog;
}

namespace kvon {

namespace api {
class CoreModel;
}

class MergeProposalsDialog : public StylizedDialog {
    Q_OBJECT

public:
    // `preselect` becomes the current entry when listed; otherwise a single
    // candidate is current, several leave none current.
    MergeProposalsDialog(api::CoreModel* model, QWidget* parent, const QString& preselect);
    ~MergeProposalsDialog() override;

    // The current entry; empty when none is current.
    QString name() const;

private:
    std::unique_ptr<Ui::MergeProposalsDialog> m_ui;
    QStringListModel* m_names;
};

} // namespace kvon
