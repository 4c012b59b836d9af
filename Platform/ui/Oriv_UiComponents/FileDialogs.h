#pragma once

// The family's file dialogs, next to the path functions of Oriv_Platform's
// `File`.

#include <QString>
#include <QStringList>

class QWidget;

namespace kvon {
namespace File {

// A modal dialog that picks existing files: the chosen paths, none when
// cancelled. `folder` is where it starts.
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

} // namespace File
} // namespace kvon
