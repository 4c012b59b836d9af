#include <UIPlatform/API/impl/Dialog/ProgressDialogImpl.h>

#include <UIPlatform/API/impl/Dialog/ProgressDialogQt.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVariant>
#include <QPushButton>
#include <QTimer>

namespace kvon {

ProgressDialogImpl::ProgressDialogImpl(const std::wstring& styleSheet, bool lightBox, bool nonModal)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_window(new ProgressDialogQt(mainWindow(), lightBox, nonModal))
{
    setStyleSheetFileName(styleSheet.empty() ? L"ProgressDialog.qss" : styleSheet, std::wstring());
    m_window->cancelClicked.connect([this] { onCancelClicked(); });
    // Hidden until a callback is set, like the percentage until a maximum.
    m_window->form().m_cancel->hide();
    m_window->form().m_progress->hide();
}

ProgressDialogImpl::~ProgressDialogImpl()
{
    m_alive.reset();
    delete m_window.data();
}

QWidget* ProgressDialogImpl::getQWidget() const
{
    return m_window.data();
}

ProgressDialogQt* ProgressDialogImpl::window() const
{
    return m_window.data();
}

void ProgressDialogImpl::showDialog()
{
    WidgetImpl::show();
    processEvents();
}

void ProgressDialogImpl::hideDialog()
{
    WidgetImpl::hide();
    processEvents();
}

void ProgressDialogImpl::update()
{
    processEvents();
}

void ProgressDialogImpl::showText(const std::string& text)
{
    if (m_window)
        m_window->form().m_text->setText(QString::fromStdString(text));
}

void ProgressDialogImpl::setCancelCallback(std::function<void()> callback)
{
    m_cancelCallback = std::move(callback);
    if (m_window)
        m_window->form().m_cancel->setVisible(static_cast<bool>(m_cancelCallback));
}

void ProgressDialogImpl::setMaxValue(int maxValue)
{
    if (maxValue == m_maxValue || !m_window)
        return;
    m_maxValue = maxValue;
    const bool refreshed = m_window->setMaxValue(maxValue);
    m_window->form().m_progress->setVisible(maxValue != 0);
    if (refreshed)
        processEvents();
}

void ProgressDialogImpl::setCurrentValue(int currentValue)
{
    m_currentValue = currentValue;
    if (m_window && m_window->setCurrentValue(currentValue))
        processEvents();
}

void ProgressDialogImpl::reset()
{
    if (!m_window)
        return;
    m_currentValue = 0;
    bool refreshed = m_window->setCurrentValue(0);
    if (m_maxValue != 0) {
        m_maxValue = 0;
        refreshed = m_window->setMaxValue(0) || refreshed;
        m_window->form().m_progress->hide();
    }
    if (refreshed)
        processEvents();
}

void ProgressDialogImpl::processEvents()
{
    if (m_processing > 0)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    ++m_processing;
    QCoreApplication::processEvents();
    // Something run by the events may have destroyed the dialog.
    if (alive.expired())
        return;
    --m_processing;
    dispatchCancel();
}

void ProgressDialogImpl::onCancelClicked()
{
    m_cancelPending = true;
    // Inside a change's event processing the change runs the callback when
    // it is done; otherwise the click came from the event loop, and the
    // callback runs right after this click's handling.
    if (m_processing == 0 && m_window)
        QTimer::singleShot(0, m_window.data(), [this] { dispatchCancel(); });
}

void ProgressDialogImpl::dispatchCancel()
{
    if (!m_cancelPending || m_processing > 0)
        return;
    m_cancelPending = false;
    // A copy: the callback may replace itself or destroy the dialog.
    const std::function<void()> callback = m_cancelCallback;
    if (callback)
        callback();
}

} // namespace kvon
