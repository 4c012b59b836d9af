#include "MessageBoxPrompt.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <QApplication>
#include <QMessageBox>

namespace kvon {

namespace {

QWidget* messageBoxPromptParent(KvonPrompt::Over over)
{
    if (over == KvonPrompt::Over::ActiveWindow)
        return QApplication::activeWindow();
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->MainWindow() : nullptr;
}

QMessageBox::Icon messageBoxPromptIcon(KvonPrompt::Icon icon)
{
    switch (icon) {
    case KvonPrompt::Icon::Information:
        return QMessageBox::Information;
    case KvonPrompt::Icon::Warning:
        return QMessageBox::Warning;
    case KvonPrompt::Icon::Critical:
        return QMessageBox::Critical;
    case KvonPrompt::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

KvonPrompt::Button MessageBoxPrompt::show(Icon icon, Over over, const QString& title, const QString& text,
                                          int buttons, Button defaultButton)
{
    // As QMessageBox's static functions build and answer their box.
    QMessageBox box(messageBoxPromptIcon(icon), title, text, QMessageBox::StandardButtons(buttons),
                    messageBoxPromptParent(over));
    if (defaultButton != NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    if (box.exec() == -1)
        return Button(int(QMessageBox::Cancel));
    return Button(int(box.standardButton(box.clickedButton())));
}

void MessageBoxPrompt::notify(Icon icon, const QString& title, const QString& text)
{
    QWidget* window = messageBoxPromptParent(Over::MainWindow);
    if (!window)
        return;
    auto* box = new QMessageBox(messageBoxPromptIcon(icon), title, text, QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace kvon
