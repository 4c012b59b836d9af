#include "GenerationTimeWidget.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace Ui {
class GenerationTimeWidget {
public:
    QCheckBox* m_cbUseTime = nullptr;
    QDateTimeEdit* m_dteTime = nullptr;

    static QString tr(const char* text) { return QCoreApplication::translate("GenerationTimeWidget", text); }

    void setupUi(QGroupBox* box)
    {
        if (box->objectName().isEmpty())
            box->setObjectName(QStringLiteral("GenerationTimeWidget"));
        box->resize(251, 76);
        auto* layout = new QVBoxLayout(box);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        m_cbUseTime = new QCheckBox(tr("Use Model Time"), box);
        m_cbUseTime->setObjectName(QStringLiteral("m_cbUseTime"));
        m_cbUseTime->setToolTip(tr("If this flag is set the whole model will be regenerated for the specified point in time."));
        m_dteTime = new QDateTimeEdit(box);
        m_dteTime->setObjectName(QStringLiteral("m_dteTime"));
        m_dteTime->setCalendarPopup(true);
        QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        policy.setHorizontalStretch(2);
        m_dteTime->setSizePolicy(policy);
        m_dteTime->setToolTip(tr("A model can be generated for a specific point in time."));
        layout->addWidget(m_cbUseTime);
        layout->addWidget(m_dteTime);
        box->setWindowTitle(tr("Set Model Time"));
        box->setTitle(tr("Set Model Time"));
    }
};
} // namespace Ui

namespace kvon {

GenerationTimeWidget::GenerationTimeWidget(QWidget* parent)
    : QGroupBox(parent)
    , m_storedTime(QDateTime::currentDateTime())
    , ui(std::make_shared<Ui::GenerationTimeWidget>())
{
    ui->setupUi(this);
    ui->m_dteTime->setLocale(QLocale::system());
    if (QCalendarWidget* calendar = ui->m_dteTime->calendarWidget())
        calendar->setLocale(QLocale::system());
    ui->m_dteTime->setDateTime(m_storedTime);
    connect(ui->m_cbUseTime, &QCheckBox::clicked, this, QOverload<bool>::of(&GenerationTimeWidget::setState));
    connect(ui->m_dteTime, &QDateTimeEdit::dateTimeChanged, this, &GenerationTimeWidget::dateTimeChanged);
}

GenerationTimeWidget::~GenerationTimeWidget() = default;

QDateTime GenerationTimeWidget::dateTime() const
{
    return isTimeSet() ? ui->m_dteTime->dateTime() : QDateTime();
}

bool GenerationTimeWidget::isTimeSet() const
{
    return ui->m_cbUseTime->isChecked();
}

void GenerationTimeWidget::setState(bool enable)
{
    setState(enable, QDateTime());
}

void GenerationTimeWidget::setState(bool enable, const QDateTime& dTime)
{
    if (enable) {
        ui->m_cbUseTime->setChecked(true);
        ui->m_dteTime->setEnabled(true);
        ui->m_dteTime->setDateTime(dTime.isValid() ? dTime : m_storedTime);
        Q_EMIT dateTimeChanged(ui->m_dteTime->dateTime());
    } else {
        ui->m_cbUseTime->setChecked(false);
        ui->m_dteTime->setEnabled(false);
        m_storedTime = ui->m_dteTime->dateTime();
        Q_EMIT dateTimeChanged(QDateTime());
    }
}

void GenerationTimeWidget::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    // No date is shown while the time is not set.
    if (!ui->m_cbUseTime->isChecked())
        if (auto* edit = ui->m_dteTime->findChild<QLineEdit*>())
            edit->setText(QString());
}

} // namespace kvon
