#pragma once

// What the panel-based modal dialogs (ModalDialog, ModalMessageBox,
// GenericModalDialog, ModalTextBox) share: the frame set-up of their panel
// window, the form of title, content and button row, the button-row
// alignment, the safe handling of links, and the modal run.

#include <signals.h>

#include <QString>

#include <functional>

class QAbstractButton;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

namespace kvon {

class PanelQWidget;

class ModalDialogSupport {
public:
    ModalDialogSupport() = delete;

    // The row of the three buttons between two spacers, which set its
    // alignment.
    struct ButtonRow {
        QFrame* m_buttonRow = nullptr;
        QHBoxLayout* m_horizontalLayout = nullptr;
        QSpacerItem* leftSpacer = nullptr;
        QSpacerItem* rightSpacer = nullptr;
        QPushButton* m_pushButtonOK = nullptr;
        QPushButton* m_pushButtonCancel = nullptr;
        QPushButton* m_pushButtonCustom = nullptr;
    };

    // The form of the message box, the text box and the modal dialog: the
    // title, a content frame with its own layout and the button row.
    struct MessageForm : ButtonRow {
        QVBoxLayout* verticalLayout = nullptr;
        QFrame* m_frameInner = nullptr;
        QVBoxLayout* m_VerticalLayout = nullptr;
        QLabel* m_Title = nullptr;
        QFrame* m_contentFrame = nullptr;
        // On "m_contentFrame"; holds the text label or the edit field.
        QVBoxLayout* contentLayout = nullptr;
    };

    // Builds the form on `root` (named `rootName` unless it has a name),
    // with texts from `context` and the buttons in the order of `buttons`
    // (three StandardButton values).
    static void BuildMessageForm(QWidget& root, const char* rootName, const char* context, const int (&buttons)[3],
                                 MessageForm& form);
    // The button row on `parent` (the caller places "m_buttonRow"), with
    // texts from `context` and the buttons in the order of `buttons`.
    static void BuildButtonRow(QWidget* parent, const char* context, const int (&buttons)[3], ButtonRow& row);
    // The three buttons, flat and auto-default with the pointing hand.
    static QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text);
    // A click on a button emits its StandardButton value; `owner` ends the
    // connections.
    static void ConnectButtons(QWidget& owner, const ButtonRow& row, signals::signal<void(int)>& buttonClicked);

    // The panel as a dialog frame: no title, no bottom cap, no collapse or
    // close button; its window application-modal, frameless, named.
    static void SetUpPanel(PanelQWidget& panel, const char* windowObjectName, bool movable);
    // The panel's title-bar close button, or null.
    static QAbstractButton* CloseButton(const PanelQWidget& panel);
    // A click on the panel's close button, after the panel's own handler
    // (which closes the window), emits Cancel while `content` lives.
    static void EndWithCancelOnClose(const PanelQWidget& panel, QWidget* content,
                                     signals::signal<void(int)>& buttonClicked);

    // Buttons at the right end of the row, or (leftAligned) at the left.
    static void SetButtonRowAlignment(const ButtonRow& row, bool leftAligned);
    // Shows the buttons whose flag is in `flags`, hides the others.
    static void ShowButtons(const ButtonRow& row, int flags);
    // Runs `apply` for each of the three buttons whose flag is in `flags`.
    static void ForEachButton(const ButtonRow& row, int flags, const std::function<void(QPushButton&)>& apply);
    static void SetButtonTexts(const ButtonRow& row, int flags, const QString& text);
    static void SetButtonToolTips(const ButtonRow& row, int flags, const QString& toolTip);

    // A text label of a dialog: plain text unless the caller marks its text
    // as a rich-text template; links never open by themselves, see OpenLink.
    static void SetUpTextLabel(QLabel& label);
    static void SetRichText(QLabel& label, bool richText);
    // Text rule: the message is first laid out on one line again (its label
    // wraps it once it would grow wider than the box allows).
    static void SetMessageText(QLabel& label, const QString& text);
    // Opens a link of a message: only http, https and mailto; anything else
    // is refused with a log line. True when it was handed to the desktop.
    static bool OpenLink(const QString& link);

    // The modal run: shows the panel window in a local event loop until a
    // button is reported (its value is returned) or the window is hidden by
    // anything else (0).
    static int Run(PanelQWidget& panel, signals::signal<void(int)>& buttonClicked);
};

} // namespace kvon
