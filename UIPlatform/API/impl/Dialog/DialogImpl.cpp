/*
 * Owns the Qt window of a dialog and keeps it suspended except while exec runs. Sections and
 * styles added beforehand therefore collect without repainting, and exec applies the deferred
 * style and size in one go. Markers from the sections decide the title's error look and whether OK
 * can be pressed. The window also has a Qt parent that may delete it first, so methods check
 * m_widget before touching the form.
 */
#include <UIPlatform/API/impl/Dialog/DialogImpl.h>

#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dialog/DialogQWidget.h>
#include <UIPlatform/API/impl/Dialog/DialogSectionQWidget.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <QLabel>
#include <QMainWindow>
#include <QVariant>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

namespace {
constexpr int kDialogMarkerErrors = 4;
}

DialogImpl::DialogImpl(const std::wstring& styleSheet)
    : ContainerWidgetImpl(std::wstring(), std::wstring())
    , m_widget(new DialogQWidget(uiplatform::qt::UIPlatformQWindow::FindToplevelWidget(nullptr)))
    , m_keepAlive(m_widget.data())
{
    // Suspending comes before the style sheet is set, so polish only notes that a style is due and
    // the work is done once, in exec.
    setSuspended(true, true);
    setStyleSheetFileName(styleSheet.empty() ? L"dialog/Dialog.qss" : styleSheet, std::wstring());
    m_acceptRelay = m_widget->acceptRequested.connect([this](bool* accept) { acceptRequested.emit(true, accept); });
}

DialogImpl::~DialogImpl()
{
    m_acceptRelay.disconnect(false);
    // m_widget is read after the reset and turns null when Qt has already destroyed the window;
    // delete then does nothing.
    m_keepAlive.reset();
    delete m_widget.data();
}

QWidget* DialogImpl::getQWidget() const
{
    return m_widget.data();
}

DialogQWidget* DialogImpl::dialogWidget() const
{
    return m_widget.data();
}

QLayout* DialogImpl::getLayout() const
{
    return m_widget ? m_widget->form().m_childrenVerticalLayout : nullptr;
}

void DialogImpl::onMarkerChanged(int marker)
{
    if (!m_widget)
        return;
    const DialogQWidget::Form& form = m_widget->form();
    // The style sheet can select on this property, but Qt does not evaluate selectors again by
    // itself, hence the polish call below.
    form.m_title->setProperty("hasErrors", marker == kDialogMarkerErrors);
    // An error overrides the caller's wish without losing it. If OK was disabled through
    // setButtonEnabled, it stays disabled after the error clears; otherwise it comes back.
    form.m_okButton->setEnabled(marker == kDialogMarkerErrors ? false : m_okEnabled);
    polish();
}

void DialogImpl::onChildAdded(const WidgetPtr& child)
{
    if (!child)
        return;
    if (QLayout* layout = getLayout())
        if (QWidget* widget = child->getQWidget())
            static_cast<QVBoxLayout*>(layout)->addWidget(widget, 0, Qt::AlignTop);
    ContainerWidgetImpl::onChildAdded(child);
}

void DialogImpl::onChildRemoved(const WidgetPtr& child)
{
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
}

void DialogImpl::onChildLayoutChanged()
{
    ContainerWidgetImpl::onChildLayoutChanged();
    // The window shrinks or grows to its content only after the base class has handled the change.
    resizeToMinimum();
}

void DialogImpl::updateUI()
{
    QLayout* layout = getLayout();
    if (!layout)
        return;
    // Marks alternate rows for the style sheet: items 0, 1 and 2 get true, false and true.
    // Removing one shifts those behind it, so the whole layout is walked again.
    for (int i = 0; i < layout->count(); ++i)
        if (auto* section = qobject_cast<DialogSectionQWidget*>(layout->itemAt(i)->widget()))
            section->setProperty("isIndexPair", i % 2 == 0);
    polish();
}

void DialogImpl::setButtons(int buttons)
{
    if (!m_widget)
        return;
    // The argument is a set of bits: 0x11 shows both buttons, and 0 hides both. Whether a button
    // is enabled is not touched.
    m_widget->form().m_okButton->setVisible((buttons & uiplatform::StandardButton::OK) != 0);
    m_widget->form().m_cancelButton->setVisible((buttons & uiplatform::StandardButton::Cancel) != 0);
}

void DialogImpl::setButtonEnabled(int button, bool enabled)
{
    if (!m_widget)
        return;
    // Unlike setButtons, this compares whole values, so a combination such as 0x11 matches neither
    // button.
    if (button == uiplatform::StandardButton::OK) {
        m_okEnabled = enabled;
        m_widget->form().m_okButton->setEnabled(enabled);
    } else if (button == uiplatform::StandardButton::Cancel) {
        m_widget->form().m_cancelButton->setEnabled(enabled);
    }
}

void DialogImpl::setButtonText(int button, const std::string& text)
{
    if (!m_widget)
        return;
    if (button == uiplatform::StandardButton::OK)
        m_widget->form().m_okButton->setText(QString::fromStdString(text));
    else if (button == uiplatform::StandardButton::Cancel)
        m_widget->form().m_cancelButton->setText(QString::fromStdString(text));
}

void DialogImpl::setTitle(const std::string& title)
{
    if (m_widget)
        m_widget->form().m_title->setText(QString::fromStdString(title));
}

bool DialogImpl::exec()
{
    if (!m_widget)
        return false;
    // Resuming first gives the window its deferred style and final size before it appears.
    setSuspended(false, true);
    // A local guarded pointer is tested after the modal loop, so the check reads no member of an
    // object that may have been destroyed meanwhile.
    const QPointer<DialogQWidget> widget = m_widget;
    const int result = widget->exec();
    // The window may have gone with the main window while it ran.
    if (widget)
        setSuspended(true, true);
    return result == QDialog::Accepted;
}

} // namespace kvon
