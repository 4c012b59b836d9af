#pragma once

// Answers a file chooser as a user does: the path typed into its name field.
// selectFile leaves a focused name field as it is, and a chooser is focused
// once the window system says it is active, which on a loaded machine comes
// before a test looks. Accepting it then opens the folder it shows instead of
// closing, and the test waits in its loop for good.

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace oriv::test {

inline void typeFileName(QFileDialog* dialog, const QString& path)
{
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        dialog->selectFile(path);
}

// Types `path` and accepts; a chooser that stays open, not taking the name,
// is cancelled so that the caller sees no file rather than hanging.
inline void chooseFile(QFileDialog* dialog, const QString& path)
{
    typeFileName(dialog, path);
    static_cast<QDialog*>(dialog)->accept(); // the chooser's own accept is protected
    if (dialog->isVisible())
        dialog->reject();
}

} // namespace oriv::test
