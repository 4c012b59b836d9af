#include <Framework/Utils/UnitConverterQt.h>

#include <Oriv_Platform/Units/UnitConverter.h>

#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon {

namespace {

// A double or a text (through ToDouble) becomes the new value; anything
// else keeps it.
void unitConverterQtTake(double& current, const QVariant& value, const QString& suffix, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return;
    if (value.userType() == QMetaType::Double)
        current = value.toDouble();
    else if (value.userType() == QMetaType::QString)
        current = UnitConverterQt::ToDouble(value, suffix);
}

} // namespace

QString UnitConverterQt::Suffix(Unit unit)
{
    const QString name =
        QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true));
    return name.isEmpty() ? name : QLatin1Char(' ') + name;
}

double UnitConverterQt::ToDouble(const QVariant& value, const QString& suffix)
{
    if (suffix.isEmpty())
        return value.toDouble();
    QString text = value.toString();
    const int at = text.indexOf(suffix, 0, Qt::CaseSensitive);
    if (at >= 0)
        text.truncate(at);
    return text.toDouble();
}

UnitConverterQt::UnitItem::UnitItem(Unit unit, double meters)
    : m_unit(unit), m_value(UnitConverter::MetersToUnit(unit, meters)), m_suffix(Suffix(unit))
{
    QStandardItem::setData(m_value, Qt::DisplayRole);
}

UnitConverterQt::UnitItem::UnitItem(const UnitItem& other)
    : QStandardItem(other), m_unit(other.m_unit), m_value(other.m_value), m_suffix(other.m_suffix)
{
}

UnitConverterQt::UnitItem::UnitItem(UnitItem&& other) : UnitItem(static_cast<const UnitItem&>(other)) {}

UnitConverterQt::UnitItem& UnitConverterQt::UnitItem::operator=(const UnitItem& other)
{
    QStandardItem::operator=(other);
    m_unit = other.m_unit;
    m_value = other.m_value;
    m_suffix = other.m_suffix;
    return *this;
}

UnitConverterQt::UnitItem& UnitConverterQt::UnitItem::operator=(UnitItem&& other)
{
    return *this = static_cast<const UnitItem&>(other);
}

UnitConverterQt::UnitItem::~UnitItem() = default;

QVariant UnitConverterQt::UnitItem::data(int role) const
{
    if (role == Qt::DisplayRole)
        return QString::number(m_value, 'f', 8) + m_suffix;
    if (role == Qt::EditRole)
        return m_value;
    return QStandardItem::data(role);
}

void UnitConverterQt::UnitItem::setData(const QVariant& value, int role)
{
    unitConverterQtTake(m_value, value, m_suffix, role);
    QStandardItem::setData(value, role);
}

double UnitConverterQt::UnitItem::currValueInMeters() const
{
    return UnitConverter::UnitToMeters(m_unit, m_value);
}

UnitConverterQt::AngleItem::AngleItem(const QString& suffix, double degrees) : m_value(degrees), m_suffix(suffix)
{
    QStandardItem::setData(m_value, Qt::DisplayRole);
}

UnitConverterQt::AngleItem::AngleItem(const AngleItem& other)
    : QStandardItem(other), m_value(other.m_value), m_suffix(other.m_suffix)
{
}

UnitConverterQt::AngleItem::AngleItem(AngleItem&& other) : AngleItem(static_cast<const AngleItem&>(other)) {}

UnitConverterQt::AngleItem& UnitConverterQt::AngleItem::operator=(const AngleItem& other)
{
    QStandardItem::operator=(other);
    m_value = other.m_value;
    m_suffix = other.m_suffix;
    return *this;
}

UnitConverterQt::AngleItem& UnitConverterQt::AngleItem::operator=(AngleItem&& other)
{
    return *this = static_cast<const AngleItem&>(other);
}

UnitConverterQt::AngleItem::~AngleItem() = default;

QVariant UnitConverterQt::AngleItem::data(int role) const
{
    if (role == Qt::DisplayRole)
        return QString::number(m_value, 'f', 3) + m_suffix;
    if (role == Qt::EditRole)
        return m_value;
    return QStandardItem::data(role);
}

void UnitConverterQt::AngleItem::setData(const QVariant& value, int role)
{
    unitConverterQtTake(m_value, value, m_suffix, role);
    QStandardItem::setData(value, role);
}

} // namespace kvon
