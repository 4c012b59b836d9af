/*
 * Builds a two-row menu anchored to the stack and turns clicks on its buttons into the menu's own
 * signals. Each button is made by one helper, which translates its texts, and is wrapped in a
 * styled row. The button is shared between its row and this object, and its click handler passes
 * the click on to customizeClicked or dockAllClicked. What those commands do is left to whoever
 * connects to the two signals.
 */
#include <UIPlatform/API/impl/Stack/StackManagementDropdown.h>

#include <UIPlatform/API/PushButton.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <QCoreApplication>

namespace kvon {

using uiplatform::controls::PushButton;
using uiplatform::dropdown::DropdownRow;

namespace {

// Looks the text up in the "Stack" translation context. Qt returns the source text itself when no
// translation is found, so the English strings passed in serve both as keys and as fallback.
std::string stackManagementTr(const char* text)
{
    return QCoreApplication::translate("Stack", text).toStdString();
}

std::shared_ptr<PushButton> stackManagementButton(const char* text, const char* tooltip, const char* uri,
                                                  const char* objectName)
{
    auto button = std::make_shared<PushButton>(stackManagementTr(text), stackManagementTr(tooltip),
                                               L"stack/StackManagementDropdownConfigButton.qss", std::wstring());
    button->setURI(uri);
    button->setObjectName(objectName);
    return button;
}

} // namespace

StackManagementDropdown::StackManagementDropdown()
    : Dropdown(static_cast<uiplatform::widget::Widget*>(uiplatform::stack::Stack::Instance()), Style::Default,
               std::wstring(), std::string())
{
    setStyleSheetFileName(L"stack/StackManagementDropdown.qss", L"stack/StackConfig.qss");
    // The rows are commands, not choices, so none is marked as the selected one.
    setShowSelected(false);
    setAnchor(AnchorPosition::Right, 0);
    setURI("StackManagementDropdown");

    m_customizeButton = stackManagementButton("Customize Attributes", "Hide and show panels and attributes",
                                              "stackCustomize", "m_stackCustomizeButton");
    m_dockAllButton = stackManagementButton("Reset Layout", "Bring all free floating properties back into the panel",
                                            "stackDockAll", "m_stackDockAllButton");
    // Rows are added in list order, so this list decides that customizing stands above the reset.
    for (const auto& button : {m_customizeButton, m_dockAllButton}) {
        auto row = std::make_shared<DropdownRow>(button, Style::Default);
        row->setStyleSheetFileName(L"stack/StackManagementDropdownButtonRow.qss", L"stack/StackConfig.qss");
        addRow(row, std::string(), std::string());
    }
    m_buttonConnections += m_customizeButton->buttonClicked.connect([this] { customizeClicked.emit(true); });
    m_buttonConnections += m_dockAllButton->buttonClicked.connect([this] { dockAllClicked.emit(true); });
}

// The buttons are shared pointers and can outlive this object, while their handlers hold a bare
// this. Their connections are therefore cut before the members go.
StackManagementDropdown::~StackManagementDropdown()
{
    signals::disconnect_all(m_buttonConnections, false);
    customizeClicked.disconnect_all(false);
    dockAllClicked.disconnect_all(false);
}

} // namespace kvon
