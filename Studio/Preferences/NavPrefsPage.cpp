#include "NavPrefsPage.h"

#include <Framework/KvonApplication.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QVBoxLayout>

namespace Ui {
class NavPrefsPageUI {
public:
    QCheckBox* invertButtons = nullptr;
    QCheckBox* invertArrow = nullptr;

    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("NavPrefsPageUI"));
        auto* verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        auto* gridLayout = new QGridLayout;
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        verticalLayout->addLayout(gridLayout);
        invertButtons = new QCheckBox(page);
        invertButtons->setObjectName(QStringLiteral("invertButtons"));
        verticalLayout->addWidget(invertButtons);
        invertArrow = new QCheckBox(page);
        invertArrow->setObjectName(QStringLiteral("invertArrow"));
        verticalLayout->addWidget(invertArrow);
        verticalLayout->addStretch(1);
        page->setWindowTitle(QCoreApplication::translate("NavPrefsPageUI", "Navigation"));
        invertButtons->setText(QCoreApplication::translate("NavPrefsPageUI", "Invert Move/Orbit mouse buttons."));
        invertArrow->setText(QCoreApplication::translate("NavPrefsPageUI", "Invert arrow keys / WASD."));
    }
};
} // namespace Ui

using kvon::KvonApplication;

NavPrefsPage::NavPrefsPage(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_shared<Ui::NavPrefsPageUI>())
{
    ui->setupUi(this);
    load();
}

NavPrefsPage::~NavPrefsPage() = default;

bool NavPrefsPage::validate(QString&)
{
    return true;
}

bool NavPrefsPage::apply()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return true;
    int flags = app->NavigationFlags();
    flags = ui->invertButtons->isChecked() ? flags | KvonApplication::NavInvertButtons
                                           : flags & ~KvonApplication::NavInvertButtons;
    flags = ui->invertArrow->isChecked() ? flags | KvonApplication::NavInvertArrow
                                         : flags & ~KvonApplication::NavInvertArrow;
    app->SetNavigationFlags(flags);
    return true;
}

void NavPrefsPage::load()
{
    const KvonApplication* app = KvonApplication::Instance();
    const int flags = app ? app->NavigationFlags() : 0;
    ui->invertButtons->setChecked((flags & KvonApplication::NavInvertButtons) != 0);
    ui->invertArrow->setChecked((flags & KvonApplication::NavInvertArrow) != 0);
}

void NavPrefsPage::restoreDefaults()
{
    ui->invertButtons->setChecked(false);
    ui->invertArrow->setChecked(false);
}
