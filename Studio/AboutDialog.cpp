#include "AboutDialog.h"

#include "ui_AboutDialog.h"

#include <Framework/KvonApplication.h>
#include <Oriv_Platform/Files/File.h>

#include <QPixmap>

#include <vector>

namespace kvon {

AboutDialog::AboutDialog(QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
    , ui(std::make_shared<Ui::AboutDialogClass>())
{
    ui->setupUi(this);

    KvonApplication* app = KvonApplication::Instance();
    setWindowTitle(tr("About %1").arg(app ? app->GetApplicationName() : QString()));
    ui->lblImage->setPixmap(QPixmap(QStringLiteral(":/Branding/about_box_image.png")));
    if (app) {
        ui->lblVersion->setText(app->GetLongAppVersion());
        // Our own page, shipped with the application: it is meant to render.
        // A language without one shows an empty page.
        const QString page = app->GetI18nResourceDataPath() + QStringLiteral("/html/about.html");
        std::vector<char> bytes;
        if (File::ReadFromFile(page.toStdWString(), bytes))
            ui->textBrowser->setHtml(QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())));
    }

    connect(ui->pbOk, SIGNAL(clicked()), this, SLOT(close()));
}

AboutDialog::~AboutDialog() = default;

} // namespace kvon
