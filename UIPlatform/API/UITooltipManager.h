#pragma once

// The process-wide owner of the transient help on screen: the hover tooltip,
// the validation error tip of an input, the help tip that hosts a widget,
// and the bottom-screen message bar. Each window is made on first use.
// GUI thread only.

#include <UIPlatform/API/MessageBarType.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QPoint;
class QRect;

namespace kvon {
class ErrortipImpl;
class HelpTipImpl;
class MessageBarWithTimer;
class TooltipImpl;
} // namespace kvon

namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon::uiplatform::service {

class UITooltipManager {
public:
    // What a hover passes in.
    struct TooltipInfo {
        // Anchor rectangle in global (desktop) pixels.
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        // gui:// address of the UI object under the cursor; empty for none.
        std::string uri;
        // The widget's own tooltip text; may be empty.
        std::wstring text;
    };

    UITooltipManager(const UITooltipManager&) = delete;
    UITooltipManager& operator=(const UITooltipManager&) = delete;
    ~UITooltipManager();

    // Makes the manager unless it exists.
    static void Initialize();
    // Only after Initialize.
    static UITooltipManager& Instance();
    // Destroys the manager; harmless without one.
    static void Shutdown();

    // Text from the registry entry of info.uri, else info.text, else the
    // "tooltip" property of the UI object at info.uri; nothing without any.
    // The cursor position (x, y) is not used: the anchor is in `info`.
    void showTooltip(int x, int y, const TooltipInfo& info);
    void hideTooltip();
    // An empty text removes the entry.
    void setTooltip(const std::string& uri, const std::wstring& text);

    // The validation messages of the widget's value property, pointing at it.
    void showErrortip(const widget::Widget* widget);
    // Hides the error tip when `widget` is null or the one it shows.
    void hideErrortip(const widget::Widget* widget);

    // Shows `content` (taken over; null keeps the current content) with the
    // tip's right edge at `point`.
    void showHelpTip(const QPoint& point, const QRect& anchor, std::unique_ptr<widget::Widget> content);
    void hideHelpTip();

    // Replaces the message bar by a new one at the bottom of the main
    // window. Milliseconds; a time-out below 1 keeps the bar. The point and
    // rectangle are not used.
    void showBottomScreenTip(const QPoint& point, const QRect& rect, const std::wstring& text, int timeOut,
                             int fadeIn, int fadeOut, MessageBarType::eType type);
    // Updates the current bar in place and restarts its time-out; nothing
    // without one.
    void refreshBottomScreenTipWithTimer(const std::wstring& text, int timeOut, MessageBarType::eType type);
    // Hides the current bar; it stays until replaced.
    void hideCurrentTip();
    // Hides the current bar only while it shows `text`: a bar another
    // command put up since stays.
    void hideCurrentTipShowing(const std::wstring& text);

    void showBottomScreenTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                      int timeOut, int fadeIn, int fadeOut);
    void showBottomScreenTipPersistent(const QPoint& point, const QRect& rect, const std::wstring& text,
                                       int fadeIn, int fadeOut, MessageBarType::eType type);
    void showBottomScreenFailureTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                             int timeOut, int fadeIn, int fadeOut);
    void showBottomScreenFailurePersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                              int fadeIn, int fadeOut);
    void showBottomScreenWarningTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                             int timeOut, int fadeIn, int fadeOut);
    void showBottomScreenWarningPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                              int fadeIn, int fadeOut);
    void showBottomScreenSuccessTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                             int timeOut, int fadeIn, int fadeOut);
    void showBottomScreenSuccessPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                              int fadeIn, int fadeOut);
    void showBottomScreenTipMessageWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                             int timeOut, int fadeIn, int fadeOut);
    void showBottomScreenTipMessagePersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                 int fadeIn, int fadeOut);
    void showBottomScreenInformationTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                 int timeOut, int fadeIn, int fadeOut);
    void showBottomScreenInformationPersistentTip(const QPoint& point, const QRect& rect,
                                                  const std::wstring& text, int fadeIn, int fadeOut);

    // A bar at the foot of the window for a command's outcome, the manager
    // made first when there is none yet (the bar finds its own window). A
    // time-out below 1 keeps the bar.
    static void ShowBottomTip(MessageBarType::eType type, const std::wstring& text, int timeOut, int fadeIn = 300,
                              int fadeOut = 300);

    // Forwarders to the members of Instance(). Library code calls them from
    // places that also run before the shell made the manager (and in tools
    // without a main window), so each does nothing while there is none.
    static void HideCurrentTip();
    static void HideCurrentTipShowing(const std::wstring& text);
    static void HideErrortip(const widget::Widget* widget);
    static void HideHelpTip();
    static void HideTooltip();
    static void RefreshBottomScreenTipWithTimer(const std::wstring& text, int timeOut, MessageBarType::eType type);
    static void SetTooltip(const std::string& uri, const std::wstring& text);
    static void ShowBottomScreenTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                             int timeOut, int fadeIn, int fadeOut);
    static void ShowErrortip(const widget::Widget* widget);
    static void ShowHelpTip(const QPoint& point, const QRect& anchor, std::unique_ptr<widget::Widget> content);
    static void ShowTooltip(int x, int y, const TooltipInfo& info);
    static void ShowPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text, int fadeIn,
                                  int fadeOut, MessageBarType::eType type);
    static void ShowFailureTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                        int timeOut, int fadeIn, int fadeOut);
    static void ShowFailurePersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                         int fadeIn, int fadeOut);
    static void ShowWarningTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                        int timeOut, int fadeIn, int fadeOut);
    static void ShowWarningPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                         int fadeIn, int fadeOut);
    static void ShowSuccessTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                        int timeOut, int fadeIn, int fadeOut);
    static void ShowSuccessPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                         int fadeIn, int fadeOut);
    static void ShowTipMessageWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                        int timeOut, int fadeIn, int fadeOut);
    static void ShowTipMessagePersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                            int fadeIn, int fadeOut);
    static void ShowInstructionalTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                              int timeOut, int fadeIn, int fadeOut);
    static void ShowInstructionalPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                               int fadeIn, int fadeOut);

private:
    UITooltipManager();

    // Declared in the reverse of the order of destruction: the message tip
    // goes first, the tooltip window last.
    std::unique_ptr<TooltipImpl> m_tooltip;
    std::unique_ptr<ErrortipImpl> m_errortip;
    std::unique_ptr<HelpTipImpl> m_helpTip;
    std::map<std::string, std::wstring> m_registry;
    std::unique_ptr<MessageBarWithTimer> m_messageTip;

    static UITooltipManager* s_instance;
};

} // namespace kvon::uiplatform::service
