/*
 * Decides which tip is on screen and with what text, through one manager object that Initialize()
 * makes and Shutdown() deletes. The static forwarders at the end pass calls on to it and do
 * nothing while there is none. The tooltip, error tip and help tip are made on first use and then
 * reused, whereas each call of showBottomScreenTip() makes a new message bar. The many
 * bottom-screen members differ in type and time-out and end in that one method. Nothing here takes
 * a lock.
 */
#include <UIPlatform/API/UITooltipManager.h>

#include <UIPlatform/API/ErrortipImpl.h>
#include <UIPlatform/API/HelpTipImpl.h>
#include <UIPlatform/API/MessageBarWithTimer.h>
#include <UIPlatform/API/TooltipImpl.h>
#include <UIPlatform/API/UIObject.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QPoint>
#include <QRect>

#include <cassert>

namespace kvon::uiplatform::service {

namespace {
// Tips let the mouse through to what lies below them.
constexpr bool kTipsClickThrough = true;
} // namespace

UITooltipManager* UITooltipManager::s_instance = nullptr;

UITooltipManager::UITooltipManager() = default;

UITooltipManager::~UITooltipManager() = default;

void UITooltipManager::Initialize()
{
    // A second call keeps the existing manager with its registered texts and tips. After
    // Shutdown() a call starts afresh with an empty registry.
    if (!s_instance)
        s_instance = new UITooltipManager();
}

UITooltipManager& UITooltipManager::Instance()
{
    // Needs an earlier Initialize(): with NDEBUG defined the assert is gone and nothing else
    // checks the pointer.
    assert(s_instance && "UITooltipManager::Initialize was not called");
    return *s_instance;
}

void UITooltipManager::Shutdown()
{
    // The pointer is cleared before the delete, so a forwarder called while the tips are being
    // destroyed finds no manager instead of one half gone.
    UITooltipManager* instance = s_instance;
    s_instance = nullptr;
    delete instance;
}

// Takes the first non-empty text of three sources: the one registered for the uri, then info.text,
// then the "tooltip" property of the object at that uri. With "Save" registered and "Open" in
// info.text, "Save" is shown. The position comes from the rectangle in info; x and y are not used.
void UITooltipManager::showTooltip(int /*x*/, int /*y*/, const TooltipInfo& info)
{
    if (!m_tooltip)
        m_tooltip = std::make_unique<TooltipImpl>(kTipsClickThrough);

    QString text;
    if (!info.uri.empty()) {
        const auto entry = m_registry.find(info.uri);
        if (entry != m_registry.end())
            text = QString::fromStdWString(entry->second);
    }
    if (text.isEmpty())
        text = QString::fromStdWString(info.text);
    // The service is asked last, and only once it exists, so registered and passed texts also work
    // without it.
    if (text.isEmpty() && !info.uri.empty() && UIPlatform::IsInitialized()) {
        if (const std::shared_ptr<widget::UIObject> object = UIPlatform::Instance().findObject(info.uri))
            text = QString::fromStdString(object->getPropertyValue("tooltip").asString());
    }
    // With no text from the three sources the call ends here, and a tip already on screen is left
    // as it is.
    if (text.isEmpty())
        return;
    m_tooltip->showTooltip(QRect(info.x, info.y, info.width, info.height), text);
}

void UITooltipManager::hideTooltip()
{
    if (m_tooltip)
        m_tooltip->hide();
}

void UITooltipManager::setTooltip(const std::string& uri, const std::wstring& text)
{
    // Empty text removes the entry, so the registry holds no empty texts and a later showTooltip()
    // falls back to info.text. An entry under an empty uri is never shown, since the lookup skips
    // empty uris.
    if (text.empty())
        m_registry.erase(uri);
    else
        m_registry[uri] = text;
}

void UITooltipManager::showErrortip(const widget::Widget* widget)
{
    if (!m_errortip)
        m_errortip = std::make_unique<ErrortipImpl>(kTipsClickThrough);
    m_errortip->showErrortip(widget);
}

void UITooltipManager::hideErrortip(const widget::Widget* widget)
{
    // A null widget hides the error tip whichever widget it belongs to. Otherwise it must belong
    // to the given one, so hiding for one widget leaves the tip of another alone. The pointers are
    // only compared.
    if (m_errortip && (!widget || m_errortip->getWidget() == widget))
        m_errortip->hide();
}

void UITooltipManager::showHelpTip(const QPoint& point, const QRect& anchor, std::unique_ptr<widget::Widget> content)
{
    if (!m_helpTip)
        m_helpTip = std::make_unique<HelpTipImpl>(kTipsClickThrough);
    // Ownership of the content is handed on with the call; the help tip object itself is kept for
    // the next one.
    m_helpTip->showHelpTip(point, anchor, std::move(content));
}

void UITooltipManager::hideHelpTip()
{
    if (m_helpTip)
        m_helpTip->hide();
}

// point and rect are ignored: the placement is set by the two fixed values below. The previous bar
// is replaced even when text and type are the same; refreshBottomScreenTipWithTimer() changes a
// bar in place.
void UITooltipManager::showBottomScreenTip(const QPoint& /*point*/, const QRect& /*rect*/, const std::wstring& text,
                                           int timeOut, int fadeIn, int fadeOut, MessageBarType::eType type)
{
    if (m_messageTip) {
        m_messageTip->hide();
        m_messageTip.reset();
    }
    // A time-out below 1 keeps the bar: the bar itself reads it that way.
    m_messageTip = std::make_unique<MessageBarWithTimer>(text, timeOut, fadeIn, fadeOut, type);
    m_messageTip->setHorizontalPlacement(0);
    m_messageTip->setVerticalPlacement(2);
    m_messageTip->show();
}

void UITooltipManager::ShowBottomTip(MessageBarType::eType type, const std::wstring& text, int timeOut, int fadeIn,
                                     int fadeOut)
{
    // Makes the manager if needed, so this works without an earlier Initialize() and also brings a
    // manager back after Shutdown(), where the forwarders below would do nothing. The empty point
    // and rectangle have no effect on the placement.
    Initialize();
    s_instance->showBottomScreenTip(QPoint(), QRect(), text, timeOut, fadeIn, fadeOut, type);
}

// Changes the existing bar instead of making one, so it does nothing until a first message was
// shown. A bar hidden by hideCurrentTip() still exists and comes back with the new text.
void UITooltipManager::refreshBottomScreenTipWithTimer(const std::wstring& text, int timeOut,
                                                       MessageBarType::eType type)
{
    if (!m_messageTip)
        return;
    m_messageTip->setTimeOutDuration(timeOut);
    // A pending close is cancelled, or it could take the bar away under the new message.
    m_messageTip->cancelClose();
    // Read before the updates, so show() is called for a hidden bar and not again for a visible
    // one.
    const bool wasVisible = m_messageTip->getVisible();
    if (m_messageTip->getMessageText() != text)
        m_messageTip->setMessageText(text);
    if (m_messageTip->getMessageType() != type)
        m_messageTip->setMessageType(type);
    if (!wasVisible)
        m_messageTip->show();
}

void UITooltipManager::hideCurrentTip()
{
    // The bar is hidden but not released, so a refresh can show it again.
    if (m_messageTip)
        m_messageTip->hide();
}

void UITooltipManager::hideCurrentTipShowing(const std::wstring& text)
{
    // Lets a caller take back its own message: if "Saving" was replaced by "Failed" meanwhile,
    // hiding "Saving" leaves "Failed" in place. The texts must match exactly.
    if (m_messageTip && m_messageTip->getMessageText() == text)
        m_messageTip->hide();
}

// Convenience members: one bottom-screen tip each.

void UITooltipManager::showBottomScreenTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                    int timeOut, int fadeIn, int fadeOut)
{
    showBottomScreenTip(point, rect, text, timeOut, fadeIn, fadeOut, MessageBarType::eNone);
}

void UITooltipManager::showBottomScreenTipPersistent(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                     int fadeIn, int fadeOut, MessageBarType::eType type)
{
    // -1 is below 1, so the bar has no time-out and stays until it is hidden, replaced or
    // refreshed with one. The other persistent members pass the same value.
    showBottomScreenTip(point, rect, text, -1, fadeIn, fadeOut, type);
}

void UITooltipManager::showBottomScreenFailureTipWithTimer(const QPoint& point, const QRect& rect,
                                                           const std::wstring& text, int timeOut, int fadeIn,
                                                           int fadeOut)
{
    // Only the type is fixed here; a timeOut below 1 passed by the caller keeps the bar just as
    // the persistent form does.
    showBottomScreenTip(point, rect, text, timeOut, fadeIn, fadeOut, MessageBarType::eFailure);
}

void UITooltipManager::showBottomScreenFailurePersistentTip(const QPoint& point, const QRect& rect,
                                                            const std::wstring& text, int fadeIn, int fadeOut)
{
    showBottomScreenTip(point, rect, text, -1, fadeIn, fadeOut, MessageBarType::eFailure);
}

void UITooltipManager::showBottomScreenWarningTipWithTimer(const QPoint& point, const QRect& rect,
                                                           const std::wstring& text, int timeOut, int fadeIn,
                                                           int fadeOut)
{
    showBottomScreenTip(point, rect, text, timeOut, fadeIn, fadeOut, MessageBarType::eWarning);
}

void UITooltipManager::showBottomScreenWarningPersistentTip(const QPoint& point, const QRect& rect,
                                                            const std::wstring& text, int fadeIn, int fadeOut)
{
    showBottomScreenTip(point, rect, text, -1, fadeIn, fadeOut, MessageBarType::eWarning);
}

void UITooltipManager::showBottomScreenSuccessTipWithTimer(const QPoint& point, const QRect& rect,
                                                           const std::wstring& text, int timeOut, int fadeIn,
                                                           int fadeOut)
{
    showBottomScreenTip(point, rect, text, timeOut, fadeIn, fadeOut, MessageBarType::eSuccess);
}

void UITooltipManager::showBottomScreenSuccessPersistentTip(const QPoint& point, const QRect& rect,
                                                            const std::wstring& text, int fadeIn, int fadeOut)
{
    showBottomScreenTip(point, rect, text, -1, fadeIn, fadeOut, MessageBarType::eSuccess);
}

void UITooltipManager::showBottomScreenTipMessageWithTimer(const QPoint& point, const QRect& rect,
                                                           const std::wstring& text, int timeOut, int fadeIn,
                                                           int fadeOut)
{
    showBottomScreenTip(point, rect, text, timeOut, fadeIn, fadeOut, MessageBarType::eTip);
}

void UITooltipManager::showBottomScreenTipMessagePersistentTip(const QPoint& point, const QRect& rect,
                                                               const std::wstring& text, int fadeIn, int fadeOut)
{
    showBottomScreenTip(point, rect, text, -1, fadeIn, fadeOut, MessageBarType::eTip);
}

void UITooltipManager::showBottomScreenInformationTipWithTimer(const QPoint& point, const QRect& rect,
                                                               const std::wstring& text, int timeOut, int fadeIn,
                                                               int fadeOut)
{
    showBottomScreenTip(point, rect, text, timeOut, fadeIn, fadeOut, MessageBarType::eInformation);
}

void UITooltipManager::showBottomScreenInformationPersistentTip(const QPoint& point, const QRect& rect,
                                                                const std::wstring& text, int fadeIn, int fadeOut)
{
    showBottomScreenTip(point, rect, text, -1, fadeIn, fadeOut, MessageBarType::eInformation);
}

// Static forwarders.

void UITooltipManager::HideCurrentTip()
{
    // Unlike Instance(), the forwarders accept a missing manager, so code that runs before
    // Initialize() or after Shutdown() can call them.
    if (s_instance)
        s_instance->hideCurrentTip();
}

void UITooltipManager::HideCurrentTipShowing(const std::wstring& text)
{
    if (s_instance)
        s_instance->hideCurrentTipShowing(text);
}

void UITooltipManager::HideErrortip(const widget::Widget* widget)
{
    if (s_instance)
        s_instance->hideErrortip(widget);
}

void UITooltipManager::HideHelpTip()
{
    if (s_instance)
        s_instance->hideHelpTip();
}

void UITooltipManager::HideTooltip()
{
    if (s_instance)
        s_instance->hideTooltip();
}

void UITooltipManager::RefreshBottomScreenTipWithTimer(const std::wstring& text, int timeOut,
                                                       MessageBarType::eType type)
{
    if (s_instance)
        s_instance->refreshBottomScreenTipWithTimer(text, timeOut, type);
}

void UITooltipManager::SetTooltip(const std::string& uri, const std::wstring& text)
{
    // A text set while there is no manager is lost, not kept for later.
    if (s_instance)
        s_instance->setTooltip(uri, text);
}

void UITooltipManager::ShowBottomScreenTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                    int timeOut, int fadeIn, int fadeOut)
{
    // Unlike ShowBottomTip(), this does not make a manager: without one no message appears.
    if (s_instance)
        s_instance->showBottomScreenTipWithTimer(point, rect, text, timeOut, fadeIn, fadeOut);
}

void UITooltipManager::ShowErrortip(const widget::Widget* widget)
{
    if (s_instance)
        s_instance->showErrortip(widget);
}

void UITooltipManager::ShowHelpTip(const QPoint& point, const QRect& anchor, std::unique_ptr<widget::Widget> content)
{
    // The content is taken from the caller in either case: without a manager it is destroyed
    // together with the parameter.
    if (s_instance)
        s_instance->showHelpTip(point, anchor, std::move(content));
}

void UITooltipManager::ShowTooltip(int x, int y, const TooltipInfo& info)
{
    if (s_instance)
        s_instance->showTooltip(x, y, info);
}

void UITooltipManager::ShowPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text, int fadeIn,
                                         int fadeOut, MessageBarType::eType type)
{
    // The caller picks the type here; the persistent forwarders below each fix it.
    if (s_instance)
        s_instance->showBottomScreenTipPersistent(point, rect, text, fadeIn, fadeOut, type);
}

void UITooltipManager::ShowFailureTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                               int timeOut, int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenFailureTipWithTimer(point, rect, text, timeOut, fadeIn, fadeOut);
}

void UITooltipManager::ShowFailurePersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenFailurePersistentTip(point, rect, text, fadeIn, fadeOut);
}

void UITooltipManager::ShowWarningTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                               int timeOut, int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenWarningTipWithTimer(point, rect, text, timeOut, fadeIn, fadeOut);
}

void UITooltipManager::ShowWarningPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenWarningPersistentTip(point, rect, text, fadeIn, fadeOut);
}

void UITooltipManager::ShowSuccessTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                               int timeOut, int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenSuccessTipWithTimer(point, rect, text, timeOut, fadeIn, fadeOut);
}

void UITooltipManager::ShowSuccessPersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenSuccessPersistentTip(point, rect, text, fadeIn, fadeOut);
}

void UITooltipManager::ShowTipMessageWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                               int timeOut, int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenTipMessageWithTimer(point, rect, text, timeOut, fadeIn, fadeOut);
}

void UITooltipManager::ShowTipMessagePersistentTip(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                   int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenTipMessagePersistentTip(point, rect, text, fadeIn, fadeOut);
}

void UITooltipManager::ShowInstructionalTipWithTimer(const QPoint& point, const QRect& rect, const std::wstring& text,
                                                     int timeOut, int fadeIn, int fadeOut)
{
    // Instructional messages are shown with the type eInformation, here and in the persistent form
    // below.
    if (s_instance)
        s_instance->showBottomScreenInformationTipWithTimer(point, rect, text, timeOut, fadeIn, fadeOut);
}

void UITooltipManager::ShowInstructionalPersistentTip(const QPoint& point, const QRect& rect,
                                                      const std::wstring& text, int fadeIn, int fadeOut)
{
    if (s_instance)
        s_instance->showBottomScreenInformationPersistentTip(point, rect, text, fadeIn, fadeOut);
}

} // namespace kvon::uiplatform::service
