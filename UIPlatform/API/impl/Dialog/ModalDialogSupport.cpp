/*
 * Builds, wires and runs the widgets of the modal dialogs, keeping no state of its own: each
 * function works on the panel, label, form or button row it is given. BuildMessageForm creates the
 * form and, through BuildButtonRow, its buttons; ConnectButtons then turns clicks into
 * StandardButton values on a signal. Run listens to such a signal and to requests to hide the
 * panel, blocks in a local event loop and returns the value of the ending that came last. A row
 * has to be built before it is connected, shown or aligned, because those functions use its
 * pointers unchecked.
 */
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <Oriv_Platform/Log.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace kvon {

namespace {

// Over the middle of the window it belongs to (the main window unless it
// has a parent of its own), so the box is where the dimmed window is.
void modalDialogSupportCentre(uiplatform::qt::UIPlatformQWindow& window)
{
    const QWidget* parent = uiplatform::qt::UIPlatformQWindow::FindToplevelWidget(window.getParent());
    // With no parent, or when the window is its own top level, there is nothing to centre over, so
    // the default position is used.
    if (!parent || parent == &window) {
        window.move(window.getDefaultPosition());
        return;
    }
    // Uses the window's current size, so the caller must have settled that size first, as Run does
    // with adjustSize.
    QRect box(QPoint(), window.size());
    // Example: a 400x200 box over a parent of 1000x800 at (100, 50) gets the centre (599, 449),
    // and its top left corner lands at (400, 350).
    box.moveCenter(parent->geometry().center());
    window.move(box.topLeft());
}

} // namespace

QPushButton* ModalDialogSupport::MakeButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setCursor(Qt::PointingHandCursor);
    // With auto-default on, Return and Enter press the button while it has the focus, as Space
    // does.
    button->setAutoDefault(true);
    button->setFlat(true);
    button->setText(text);
    return button;
}

void ModalDialogSupport::BuildMessageForm(QWidget& root, const char* rootName, const char* context,
                                          const int (&buttons)[3], MessageForm& form)
{
    // A name set earlier wins over rootName, so style sheet rules that select by that name keep
    // matching.
    if (root.objectName().isEmpty())
        root.setObjectName(QString::fromLatin1(rootName));
    root.resize(411, 48);
    // The vertical Maximum policy makes the size hint the upper limit, so the form does not
    // stretch in height when the window has room to spare.
    root.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    root.setWindowTitle(QCoreApplication::translate(context, "Form"));

    form.verticalLayout = new QVBoxLayout(&root);
    form.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    form.verticalLayout->setSpacing(0);
    form.verticalLayout->setContentsMargins(0, 0, 0, 0);

    form.m_frameInner = new QFrame(&root);
    form.m_frameInner->setObjectName(QStringLiteral("m_frameInner"));
    form.m_frameInner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    form.verticalLayout->addWidget(form.m_frameInner);

    form.m_VerticalLayout = new QVBoxLayout(form.m_frameInner);
    form.m_VerticalLayout->setObjectName(QStringLiteral("m_VerticalLayout"));
    form.m_VerticalLayout->setSpacing(0);
    form.m_VerticalLayout->setContentsMargins(0, 0, 1, 1);

    form.m_Title = new QLabel(form.m_frameInner);
    form.m_Title->setObjectName(QStringLiteral("m_Title"));
    form.m_Title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Titles carry names from data (models, files): never rich text.
    form.m_Title->setTextFormat(Qt::PlainText);
    form.m_Title->setText(QCoreApplication::translate(context, "m_Title"));
    form.m_VerticalLayout->addWidget(form.m_Title);

    form.m_contentFrame = new QFrame(form.m_frameInner);
    form.m_contentFrame->setObjectName(QStringLiteral("m_contentFrame"));
    form.m_contentFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    form.m_contentFrame->setFrameShape(QFrame::NoFrame);
    form.m_contentFrame->setFrameShadow(QFrame::Raised);
    form.m_contentFrame->setLineWidth(0);
    form.m_VerticalLayout->addWidget(form.m_contentFrame);

    form.contentLayout = new QVBoxLayout(form.m_contentFrame);
    form.contentLayout->setContentsMargins(0, 0, 0, 0);
    form.contentLayout->setSpacing(0);

    // MessageForm is itself a ButtonRow, so this call fills the button fields of the same form. It
    // must come first, because the next line places the m_buttonRow it creates.
    BuildButtonRow(form.m_frameInner, context, buttons, form);
    form.m_VerticalLayout->addWidget(form.m_buttonRow);
}

void ModalDialogSupport::BuildButtonRow(QWidget* parent, const char* context, const int (&buttons)[3],
                                        ButtonRow& row)
{
    row.m_buttonRow = new QFrame(parent);
    row.m_buttonRow->setObjectName(QStringLiteral("m_buttonRow"));
    row.m_buttonRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    row.m_horizontalLayout = new QHBoxLayout(row.m_buttonRow);
    row.m_horizontalLayout->setObjectName(QStringLiteral("m_horizontalLayout"));
    row.m_horizontalLayout->setSpacing(11);
    row.m_horizontalLayout->setContentsMargins(0, 0, 0, 0);

    // Both spacers start out expanding and share the spare width equally, which centres the
    // buttons until SetButtonRowAlignment is called.
    row.leftSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    row.m_horizontalLayout->addItem(row.leftSpacer);
    // The array order is the order in the layout: {Cancel, Custom, OK} puts Cancel first and OK
    // last. The array must name each of the three once, since a value left out leaves its pointer
    // null, and ConnectButtons and ShowButtons need all three.
    for (const int button : buttons) {
        switch (button) {
        case uiplatform::StandardButton::OK:
            row.m_pushButtonOK = MakeButton(row.m_buttonRow, "m_pushButtonOK",
                                            QCoreApplication::translate(context, "OK"));
            row.m_horizontalLayout->addWidget(row.m_pushButtonOK);
            break;
        case uiplatform::StandardButton::Cancel:
            row.m_pushButtonCancel = MakeButton(row.m_buttonRow, "m_pushButtonCancel",
                                                QCoreApplication::translate(context, "Cancel"));
            row.m_horizontalLayout->addWidget(row.m_pushButtonCancel);
            break;
        // Every value other than OK and Cancel ends up here as the Custom button.
        default:
            // The Custom button has no text of its own; it stays blank until SetButtonTexts gives
            // it one.
            row.m_pushButtonCustom = MakeButton(row.m_buttonRow, "m_pushButtonCustom", QString());
            row.m_horizontalLayout->addWidget(row.m_pushButtonCustom);
            break;
        }
    }
    row.rightSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    row.m_horizontalLayout->addItem(row.rightSpacer);
}

void ModalDialogSupport::ConnectButtons(QWidget& owner, const ButtonRow& row,
                                        signals::signal<void(int)>& buttonClicked)
{
    using uiplatform::StandardButton;
    signals::signal<void(int)>* clicked = &buttonClicked;
    // The lambdas keep a plain pointer to the signal, so the signal must live as long as the
    // connections do. Passing owner as the context object makes Qt drop them when owner is
    // destroyed.
    QObject::connect(row.m_pushButtonOK, &QPushButton::clicked, &owner,
                     [clicked] { clicked->emit(true, int(StandardButton::OK)); });
    QObject::connect(row.m_pushButtonCancel, &QPushButton::clicked, &owner,
                     [clicked] { clicked->emit(true, int(StandardButton::Cancel)); });
    QObject::connect(row.m_pushButtonCustom, &QPushButton::clicked, &owner,
                     [clicked] { clicked->emit(true, int(StandardButton::Custom)); });
}

void ModalDialogSupport::SetUpPanel(PanelQWidget& panel, const char* windowObjectName, bool movable)
{
    panel.setTitle(std::string());
    panel.setBottomCapVisible(false);
    panel.enableMoving(movable);
    panel.enableCloseButton(false);
    panel.enableCollapseButton(false);
    if (QWidget* window = panel.panelWindow()) {
        // Qt applies a changed modality when the window is next shown, so this belongs before the
        // run.
        window->setWindowModality(Qt::ApplicationModal);
        window->setObjectName(QString::fromLatin1(windowObjectName));
        // setWindowFlags replaces the whole set of flags and hides a window that is already
        // visible; Run shows it again.
        window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }
}

QAbstractButton* ModalDialogSupport::CloseButton(const PanelQWidget& panel)
{
    // Searches all descendants of the panel by object name, so the result depends on that name
    // staying the same.
    return panel.findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton"));
}

void ModalDialogSupport::EndWithCancelOnClose(const PanelQWidget& panel, QWidget* content,
                                              signals::signal<void(int)>& buttonClicked)
{
    QAbstractButton* close = CloseButton(panel);
    if (!close || !content)
        return;
    // The signal lives as long as its content widget: the connection ends
    // with that widget, and the guard covers a click during its teardown.
    const QPointer<QWidget> guard = content;
    signals::signal<void(int)>* clicked = &buttonClicked;
    // Qt calls slots in the order they were connected. If the panel's own handler has already
    // reported the window hidden, Run's loop holds the exit code 0 by then, and this Cancel
    // replaces it because the last ending counts.
    QObject::connect(close, &QAbstractButton::clicked, content, [guard, clicked] {
        if (guard)
            clicked->emit(true, int(uiplatform::StandardButton::Cancel));
    });
}

void ModalDialogSupport::SetButtonRowAlignment(const ButtonRow& row, bool leftAligned)
{
    // The spacer that expands takes the spare width and pushes the buttons to the other side. With
    // leftAligned the right spacer expands and the left one shrinks to nothing.
    const QSizePolicy::Policy leftPolicy = leftAligned ? QSizePolicy::Ignored : QSizePolicy::Expanding;
    const QSizePolicy::Policy rightPolicy = leftAligned ? QSizePolicy::Expanding : QSizePolicy::Ignored;
    row.leftSpacer->changeSize(0, 0, leftPolicy, leftPolicy);
    row.rightSpacer->changeSize(0, 0, rightPolicy, rightPolicy);
    // changeSize does not tell the layout about the new size; without invalidate it would go on
    // using its cached geometry.
    if (row.m_horizontalLayout)
        row.m_horizontalLayout->invalidate();
}

void ModalDialogSupport::ShowButtons(const ButtonRow& row, int flags)
{
    // Each flag is one bit: OK | Custom shows those two and hides Cancel, and 0 hides all three.
    // The three buttons must exist, as the pointers are not checked here.
    row.m_pushButtonOK->setVisible((flags & uiplatform::StandardButton::OK) != 0);
    row.m_pushButtonCancel->setVisible((flags & uiplatform::StandardButton::Cancel) != 0);
    row.m_pushButtonCustom->setVisible((flags & uiplatform::StandardButton::Custom) != 0);
}

void ModalDialogSupport::ForEachButton(const ButtonRow& row, int flags,
                                       const std::function<void(QPushButton&)>& apply)
{
    // Unlike ShowButtons, this skips a button that was not built. The order is fixed as OK,
    // Cancel, Custom, whatever the order in the row, and hidden buttons are included.
    if ((flags & uiplatform::StandardButton::OK) && row.m_pushButtonOK)
        apply(*row.m_pushButtonOK);
    if ((flags & uiplatform::StandardButton::Cancel) && row.m_pushButtonCancel)
        apply(*row.m_pushButtonCancel);
    if ((flags & uiplatform::StandardButton::Custom) && row.m_pushButtonCustom)
        apply(*row.m_pushButtonCustom);
}

void ModalDialogSupport::SetButtonTexts(const ButtonRow& row, int flags, const QString& text)
{
    // Several flags in one call give all those buttons the same text, so different texts need a
    // call for each button.
    ForEachButton(row, flags, [&text](QPushButton& button) { button.setText(text); });
}

void ModalDialogSupport::SetButtonToolTips(const ButtonRow& row, int flags, const QString& toolTip)
{
    ForEachButton(row, flags, [&toolTip](QPushButton& button) { button.setToolTip(toolTip); });
}

void ModalDialogSupport::SetUpTextLabel(QLabel& label)
{
    // Messages carry paths, error texts and names from data: shown as they
    // are unless the caller marks a fixed template as rich text.
    label.setTextFormat(Qt::PlainText);
    // If this were true, QLabel would open links itself instead of emitting linkActivated, and the
    // scheme check in OpenLink would be bypassed.
    label.setOpenExternalLinks(false);
    // Replaces the label's whole set of interaction flags: links react to the mouse, but the text
    // cannot be selected and links cannot be reached by keyboard.
    label.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(&label, &QLabel::linkActivated, &label, [](const QString& link) { OpenLink(link); });
}

void ModalDialogSupport::SetRichText(QLabel& label, bool richText)
{
    label.setTextFormat(richText ? Qt::RichText : Qt::PlainText);
}

void ModalDialogSupport::SetMessageText(QLabel& label, const QString& text)
{
    // Wrapping and a minimum size left over from a longer text would otherwise keep the label too
    // large for a short one.
    label.setWordWrap(false);
    label.setMinimumSize(0, 0);
    label.setText(text);
}

bool ModalDialogSupport::OpenLink(const QString& link)
{
    // StrictMode makes a malformed link invalid, where the default mode would try to repair it.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A link without a scheme has an empty one and is refused, just like a file link.
    if (!url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
            && scheme != QLatin1String("mailto"))) {
        KVON_LOG(Log::Warning, "Not opening link '" << link.toStdString()
                                                    << "' of a message: only http, https and mailto links open");
        return false;
    }
    // Can still be false for an accepted scheme, when the desktop fails to open the link.
    return QDesktopServices::openUrl(url);
}

int ModalDialogSupport::Run(PanelQWidget& panel, signals::signal<void(int)>& buttonClicked)
{
    QEventLoop loop;
    // Not QEventLoop::isRunning, which turns false at the first exit: when
    // several endings arrive before exec returns, the last one counts. Once
    // exec has returned, nothing may interrupt the loop around this one.
    bool running = false;
    signals::connections connections;
    // Both handlers hold references to locals of this function, so they have to be disconnected
    // before it returns.
    connections += buttonClicked.connect([&loop, &running](int button) {
        if (running)
            loop.exit(button);
    });
    // Exit code 0 stands for an ending without a button. Requests to show the panel are ignored.
    connections += panel.visibilityRequested.connect([&loop, &running](bool visible, bool*) {
        if (!visible && running)
            loop.exit(0);
    });

    if (uiplatform::qt::UIPlatformQWindow* window = panel.panelWindow()) {
        // The size has to be final before centring, which computes the position from it.
        window->adjustSize();
        modalDialogSupportCentre(*window);
    }
    // Comes after the connections, but running is still false, so whatever the signals report
    // while the window is being shown cannot end the run.
    panel.setVisible(true);

    // Stays 0 when the loop never starts.
    int result = 0;
    const QWidget* window = panel.panelWindow();
    // A window that did not show could never be ended by the user.
    if (window && window->isVisible()) {
        // Set right before exec, because an exit requested earlier would be lost when exec starts.
        running = true;
        result = loop.exec();
        // Cleared before the panel is hidden below, so that this hiding is not taken for another
        // ending.
        running = false;
    }
    // Also reached when the window did not show, which leaves the panel hidden after every run.
    panel.setVisible(false);
    signals::disconnect_all(connections, false);
    return result;
}

} // namespace kvon
