#include "StudioNotAvailableNotice.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Log.h>

#include <QMessageBox>
#include <QString>

namespace kvon {

void StudioNotAvailableNotice::Show(QWidget* parent, const QString& title, const QString& text)
{
    KVON_LOG(Log::Warning, title << ": " << text);
    const KvonApplication* app = KvonApplication::Instance();
    if (app && app->IsUseDialogsEnabled())
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

} // namespace kvon
