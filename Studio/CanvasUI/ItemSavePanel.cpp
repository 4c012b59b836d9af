/*
 * Keeps the texts and icons of the save panel and passes them to the HUD of the active view, while
 * commands from the panel's movie come back as stored text and Qt signals. Activating a document
 * supplies the HUD and registers the command handlers; closing one hides the panel, removes the
 * handlers and forgets the HUD. The first showing loads the panel and fills it once loading is
 * done, later ones toggle and refresh it. Handlers and the load callback reach the object through
 * a shared cell that the destructor sets to null.
 */
#include "ItemSavePanel.h"

#include "HUDGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Services/CmdDispatch.h>

#include <QCoreApplication>

namespace kvon {

namespace {

// registerCommands picks these by index, so their order is fixed: close, save, text changed.
const char* const kItemSavePanelCommands[] = {"ID_Close_ItemSave", "ID_SaveText", "ID_SaveTextChanged"};

// The panel whose handlers hold the three command names: only it removes them.
ItemSavePanel* itemSavePanelCommandOwner = nullptr;

std::string itemSavePanelUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// Element `index` of an argument array as text; missing or not a string: empty.
std::wstring itemSavePanelArgument(const Dom& arguments, size_t index)
{
    if (!arguments.isArray() || index >= arguments.size())
        return std::wstring();
    const Dom& value = arguments[index];
    return value.isString() ? QString::fromStdString(value.asString()).toStdWString() : std::wstring();
}

} // namespace

const char* ItemSavePanel::PANEL_NAME = "ItemSavePanel.swf";

// m_alive holds a pointer to this panel in a shared cell, not the panel itself, so holding the
// cell does not keep the panel alive. Without an application nothing is connected, and the slots
// have to be called directly.
ItemSavePanel::ItemSavePanel()
    : m_title(QCoreApplication::translate("kvon::ItemSavePanel", "Add To Library").toStdWString())
    , m_iconPath(L"<img src='img://qrc/Icons/Common/save_32.png' width='30' height='30'/>")
    , m_warningIconPath(L"<img src='img://qrc/Icons/Common/error_icon_16.png' width='19.9' height='19.9'/>")
    , m_alive(std::make_shared<ItemSavePanel*>(this))
{
    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &ItemSavePanel::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &ItemSavePanel::onDocumentClosing);
    }
}

ItemSavePanel::~ItemSavePanel()
{
    // A handler running right now (one whose signal deleted the panel) sees null.
    *m_alive = nullptr;
    // Callbacks that start later fail at lock(), as no one owns the cell any more.
    m_alive.reset();
    removeCommands();
}

HUDGizmo* ItemSavePanel::hud() const
{
    return m_hud.data();
}

// Only stored here; the movie gets it with the next refreshPanel.
void ItemSavePanel::setDefaultText(const std::wstring& text)
{
    m_defaultText = text;
}

void ItemSavePanel::setIconPath(const std::wstring& path)
{
    m_iconPath = path;
}

void ItemSavePanel::setTitle(const std::wstring& title)
{
    m_title = title;
}

std::wstring ItemSavePanel::inputText() const
{
    return m_inputText;
}

void ItemSavePanel::clearInputText()
{
    m_inputText.clear();
}

// The message is not stored. Without a HUD it is dropped, and the next refresh clears it.
void ItemSavePanel::setWarningMessage(const std::wstring& text)
{
    if (m_hud)
        m_hud->CallPanelFunction(PANEL_NAME, QStringLiteral("setWarningMessage"), Dom(itemSavePanelUtf8(text)));
}

void ItemSavePanel::setWarningIconLabel(const std::wstring& path)
{
    // Unlike the message, the icon is kept and sent again with each refresh.
    m_warningIconPath = path;
    if (m_hud)
        m_hud->CallPanelFunction(PANEL_NAME, QStringLiteral("setWarningIconLabel"), Dom(itemSavePanelUtf8(path)));
}

void ItemSavePanel::refreshPanel()
{
    if (!m_hud)
        return;
    Dom state = Dom::Object();
    state["title"] = itemSavePanelUtf8(m_title);
    state["defaultText"] = itemSavePanelUtf8(m_defaultText);
    state["inputText"] = itemSavePanelUtf8(m_inputText);
    // Every refresh starts without a warning, so one from an earlier showing does not linger.
    state["warningMessage"] = std::string();
    state["iconPath"] = itemSavePanelUtf8(m_iconPath);
    state["warningIconPath"] = itemSavePanelUtf8(m_warningIconPath);
    m_hud->CallPanelFunction(PANEL_NAME, QStringLiteral("refreshPanel"), state);
}

void ItemSavePanel::showPanel(bool show, int a, int b)
{
    // Asking for the state the panel is already in does nothing, not even a refresh.
    if (show == m_shown)
        return;
    // m_shown stays unchanged here, so the same request works once a view has lent its HUD.
    if (!m_hud)
        return;
    if (!m_loaded && show) {
        // Loading may finish after the panel is gone, so the callback holds the cell weakly and
        // checks it before use.
        std::weak_ptr<ItemSavePanel*> alive = m_alive;
        m_hud->LoadPanel(PANEL_NAME, a, b, [alive] {
            if (std::shared_ptr<ItemSavePanel*> panel = alive.lock(); panel && *panel) {
                (*panel)->m_loaded = true;
                (*panel)->refreshPanel();
            }
        });
        // Set before loading has finished, so that a second request to show does not load the
        // panel twice.
        m_shown = true;
        return;
    }
    m_hud->TogglePanel(PANEL_NAME, show, a, b);
    if (show)
        refreshPanel();
    m_shown = show;
}

void ItemSavePanel::onDocumentActivated(KvonView* pView)
{
    if (!pView)
        return;
    m_view = pView;
    // Null if the view's HUD is of another type; the calls to the movie are then skipped.
    m_hud = dynamic_cast<HUDGizmo*>(pView->HUD());
    registerCommands();
}

void ItemSavePanel::onDocumentClosing(KvonDocument*)
{
    // The panel has to be hidden while m_hud is still set, because the pointer is cleared below.
    if (m_hud) {
        m_hud->TogglePanel(PANEL_NAME, false, 400, 400);
        m_shown = false;
    }
    removeCommands();
    m_hud.clear();
    m_view.clear();
    // The next HUD has not loaded the panel, so the next showing must go through LoadPanel again.
    m_loaded = false;
    m_shown = false;
}

void ItemSavePanel::registerCommands()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    CmdDispatch& dispatch = app->CmdHandler();
    std::weak_ptr<ItemSavePanel*> alive = m_alive;
    dispatch.AddHandler(kItemSavePanelCommands[0], [alive](const Dom&) {
        if (std::shared_ptr<ItemSavePanel*> panel = alive.lock(); panel && *panel) {
            // Receivers still read the text before it goes.
            Q_EMIT(*panel)->itemSavePanelClosing();
            // A receiver may have deleted the panel. The local shared pointer still holds the
            // cell, which the destructor has set to null, so this second check catches it.
            if (*panel)
                (*panel)->clearInputText();
        }
    });
    dispatch.AddHandler(kItemSavePanelCommands[1], [alive](const Dom& arguments) {
        if (std::shared_ptr<ItemSavePanel*> panel = alive.lock(); panel && *panel) {
            (*panel)->m_inputText = itemSavePanelArgument(arguments, 0);
            // The text is stored first, so receivers that call inputText() see the name being
            // saved. Nothing touches the panel after the signal, hence no second check.
            Q_EMIT(*panel)->itemSavePanelOnSave(QString::fromStdWString((*panel)->m_inputText));
        }
    });
    dispatch.AddHandler(kItemSavePanelCommands[2], [alive](const Dom& arguments) {
        if (std::shared_ptr<ItemSavePanel*> panel = alive.lock(); panel && *panel) {
            // Anything but exactly one argument counts as no text, whereas the save handler takes
            // the first of any number.
            if (arguments.isArray() && arguments.size() == 1)
                (*panel)->m_inputText = itemSavePanelArgument(arguments, 0);
            else
                (*panel)->clearInputText();
        }
    });
    // The latest panel to register becomes the owner. If panel B registers after panel A,
    // destroying A leaves the handlers of B in place.
    itemSavePanelCommandOwner = this;
}

void ItemSavePanel::removeCommands()
{
    if (itemSavePanelCommandOwner != this)
        return;
    itemSavePanelCommandOwner = nullptr;
    if (KvonApplication* app = KvonApplication::Instance())
        for (const char* name : kItemSavePanelCommands)
            app->CmdHandler().RemoveHandler(name);
}

} // namespace kvon
