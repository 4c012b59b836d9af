#pragma once

// The proposals drop-down under the utility bar's proposals element: one
// row per proposal of the active document, sorted, the active one
// selected; a row switches to its proposal, its right button (never on the
// master proposal, nor while the model may not be edited) deletes it, and
// "Add" below the list creates one from the active proposal.
//
// Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/impl/Dropdown/Flyout.h>

#include <signals.h>

#include <QMetaObject>
#include <QPointer>

#include <memory>

class QPushButton;
class QWidget;

namespace kvon {

class IFeatureOp;
class ProposalHandler;

// The "Add" push button of the drop-down's bottom cap.
class AddProposalButton : public uiplatform::qt::QtHostWidget {
public:
    AddProposalButton();
    ~AddProposalButton() override;

    QPushButton* button() const;

    // Each click of the push button.
    signals::signal<void()> clicked;

private:
    QMetaObject::Connection m_clickConnection;
};

class ProposalsDropdown : public uiplatform::dropdown::Flyout {
public:
    // The parent is the utility bar's proposals element.
    explicit ProposalsDropdown(uiplatform::widget::Widget* parent);
    explicit ProposalsDropdown(QWidget* parent);
    ~ProposalsDropdown() override;

    using Flyout::show;
    // Builds the list from the active document's proposals, then shows it.
    void show(const BBox<2, int>& anchorBox) override;

    // Builds (or keeps) the list; `show` runs it first.
    void updateList();

protected:
    void onSelectedRowChanged(const uiplatform::dropdown::DropdownRow& row) override;

private:
    void init();
    void removeProposal(const QString& name);

    // The handler the list was built from; null once its document is gone.
    QPointer<ProposalHandler> m_handler;
    std::shared_ptr<uiplatform::dropdown::DropdownRow> m_addRow;
    // Set from construction to the end of the first build, and during each
    // build: selections made by the list itself are not the user's.
    bool m_updating = true;
    std::unique_ptr<IFeatureOp> m_addProposal;
};

} // namespace kvon
