#pragma once

// The studio's save panel: the "ItemSavePanel.swf" panel of the active
// studio view's HUD, in which the user names something to add to the
// library. It follows the active document on its own: each activated view
// lends it its HUD, and its movie's three commands reach it through the
// application's command dispatcher while a view is active.
//
// Main thread only.

#include <Framework/SharedPanels/ISavePanel.h>

#include <QPointer>

#include <memory>
#include <string>

namespace kvon {

class HUDGizmo;
class KvonDocument;
class KvonView;

class ItemSavePanel : public ISavePanel {
    Q_OBJECT

public:
    static const char* PANEL_NAME;

    ItemSavePanel();
    ~ItemSavePanel() override;

    void showPanel(bool show, int a, int b) override;
    void setDefaultText(const std::wstring& text) override;
    // The name the panel offers.
    std::wstring defaultText() const { return m_defaultText; }
    void setWarningMessage(const std::wstring& text) override;
    void setIconPath(const std::wstring& path) override;
    void setTitle(const std::wstring& title) override;
    void setWarningIconLabel(const std::wstring& path) override;
    std::wstring inputText() const override;
    void clearInputText() override;

    bool isLoaded() const { return m_loaded; }
    bool isShown() const { return m_shown; }
    HUDGizmo* hud() const;

public Q_SLOTS:
    void onDocumentActivated(kvon::KvonView* pView);
    void onDocumentClosing(kvon::KvonDocument* pDoc);

private:
    void refreshPanel();
    void registerCommands();
    void removeCommands();

    std::wstring m_title;
    std::wstring m_defaultText;
    std::wstring m_iconPath;
    std::wstring m_inputText;
    std::wstring m_warningIconPath;
    bool m_loaded = false;
    bool m_shown = false;
    // Either may go before the panel: a closed view, a reloaded HUD.
    QPointer<KvonView> m_view;
    QPointer<HUDGizmo> m_hud;
    // Handlers and load callbacks hold it weakly: they do nothing once the panel is gone.
    std::shared_ptr<ItemSavePanel*> m_alive;
};

} // namespace kvon
