#include "ConsentMessageBox.h"

#include <QMessageBox>
#include <QWidget>

namespace kvon {

void ConsentMessageBox::Show(QObject* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Close, qobject_cast<QWidget*>(parent));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace kvon
