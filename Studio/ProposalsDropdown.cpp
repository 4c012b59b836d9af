#include "ProposalsDropdown.h"

#include <Studio/StudioDoc.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/FeatureOps/AddProposal.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Oriv_Application/IFeatureOp.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImage.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace kvon {

namespace {

using uiplatform::dropdown::DropdownItemLabeledImage;
using uiplatform::dropdown::DropdownRow;

const char* const kProposalsDropdownKey = "selectedProposal";

QString proposalsDropdownTr(const char* text)
{
    return QCoreApplication::translate("StudioApp", text);
}

std::string proposalsDropdownUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

ProposalHandler* proposalsDropdownHandler()
{
    StudioDoc* doc = StudioMainWindow::GetDoc();
    return doc ? doc->GetProposalHandler() : nullptr;
}

} // namespace

AddProposalButton::AddProposalButton() : QtHostWidget(std::make_unique<QPushButton>(), std::wstring(), "addNewProposal")
{
    QPushButton* push = button();
    push->setText(proposalsDropdownTr("Add"));
    push->setObjectName(QStringLiteral("addNewProposal"));
    push->setProperty("addNewButton", true);
    push->setToolTip(proposalsDropdownTr("Create a new proposal branch from the current active one"));
    m_clickConnection = QObject::connect(push, &QPushButton::clicked, [this] { clicked.emit(true); });
}

AddProposalButton::~AddProposalButton()
{
    QObject::disconnect(m_clickConnection);
}

QPushButton* AddProposalButton::button() const
{
    return qobject_cast<QPushButton*>(getHostedQWidget());
}

ProposalsDropdown::ProposalsDropdown(uiplatform::widget::Widget* parent) : Flyout(parent, std::string())
{
    init();
}

ProposalsDropdown::ProposalsDropdown(QWidget* parent) : Flyout(parent, std::string())
{
    init();
}

void ProposalsDropdown::init()
{
    setURI("gui://ProposalDropDown");
    setStyleSheetFileName(L"ProposalsDropdown.qss", std::wstring());
    setFlatCap(true);
    setOverrideTopCapsVisibilityOnScrollbar(false);
    setTopBottomCapDisableHover(false);
    setShowSelected(true);
    setAnchor(AnchorPosition::Left, 0);
    setResizable(true, 0);
    loadSettings("gui://ProposalDropDown");
}

ProposalsDropdown::~ProposalsDropdown()
{
    m_addProposal.reset();
    m_addRow.reset();
}

void ProposalsDropdown::show(const BBox<2, int>& anchorBox)
{
    updateList();
    Flyout::show(anchorBox);
}

void ProposalsDropdown::updateList()
{
    m_updating = true;
    ProposalHandler* handler = proposalsDropdownHandler();
    QStringList names;
    QString active;
    if (handler)
        handler->GetProposals(names, active);

    std::vector<std::shared_ptr<DropdownRow>> shown;
    for (const auto& child : getChildren())
        if (auto row = std::dynamic_pointer_cast<DropdownRow>(child))
            shown.push_back(row);
    const RowPtr selected = getSelectedRow();
    const bool keep = handler == m_handler && shown.size() == static_cast<size_t>(names.size()) && selected &&
                      selected->getText() == proposalsDropdownUtf8(active);
    if (!keep) {
        clear();
        std::sort(names.begin(), names.end());
        const QString master = handler ? handler->GetMasterProposal() : QString();
        const bool editable = WriteableDocCheck::IsTrue() && ModelCanBeEditedByUser::IsTrue();
        for (const QString& name : names) {
            const bool noDelete = name == master || !editable;
            auto item = std::make_shared<DropdownItemLabeledImage>(proposalsDropdownUtf8(name), kProposalsDropdownKey,
                                                                   L"ProposalsDropdownRow.qss", 500, noDelete);
            item->setRightButtonTooltip(proposalsDropdownUtf8(proposalsDropdownTr("Delete proposal ") + name));
            RowPtr row = addItem(item, proposalsDropdownUtf8(name), kProposalsDropdownKey);
            if (!noDelete)
                item->rightButtonClicked.connect([this, name](const DropdownItemLabeledImage&) { removeProposal(name); });
            if (row) {
                row->setToolTip(proposalsDropdownUtf8(proposalsDropdownTr("Switch to proposal ") + name));
                row->setSelected(name == active);
            }
        }
        if (!m_addRow) {
            m_addRow = getBottomCap();
            if (m_addRow) {
                m_addRow->addSpacer();
                auto add = std::make_shared<AddProposalButton>();
                m_addRow->addItem(add);
                m_addProposal = std::make_unique<AddProposal>();
                m_addProposal->connect(add->clicked, m_addRow->enabled().get());
            }
        }
        m_handler = handler;
    }
    m_updating = false;
}

void ProposalsDropdown::onSelectedRowChanged(const DropdownRow& row)
{
    Flyout::onSelectedRowChanged(row);
    if (m_updating)
        return;
    hide();
    if (ProposalHandler* handler = proposalsDropdownHandler())
        handler->ChangeProposal(QString::fromStdString(row.getText()));
}

void ProposalsDropdown::removeProposal(const QString& name)
{
    hide();
    if (m_handler)
        m_handler->RemoveProposal(name, true);
}

} // namespace kvon
