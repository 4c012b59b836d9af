#include <Oriv_UiComponents/FileDialogs.h>

#include <QFileDialog>

namespace kvon {
namespace File {

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

} // namespace File
} // namespace kvon
