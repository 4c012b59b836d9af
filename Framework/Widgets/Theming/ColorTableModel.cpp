#include "ColorTableModel.h"

#include <Framework/Utils/ColorConversion.h>
#include <Framework/Utils/FdoQtMapper.h>

#include <Oriv_CoreAPI/ATheme.h>

#include <QColor>
#include <QCoreApplication>

#include <cmath>

namespace kvon {

ColorTableModel::ColorTableModel(const std::shared_ptr<api::ATheme>& theme, QObject* parent)
    : QAbstractTableModel(parent), m_theme(theme)
{
}

ColorTableModel::~ColorTableModel() = default;

int ColorTableModel::rowCount(const QModelIndex&) const
{
    return m_theme ? int(m_theme->getNumValidBuckets()) : 0;
}

int ColorTableModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant ColorTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_theme || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    const uint32_t row = uint32_t(index.row());
    if (role == ColorRole) {
        QColor color;
        ColorConversion::Color4B2QColor(m_theme->getColorAtIndex(row), color);
        return color;
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    fdo::Value lower, upper;
    m_theme->getRangeAtIndex(lower, upper, row);
    const QVariant lo = FdoQtMapper::ValueToQVariant(lower);
    const QVariant hi = FdoQtMapper::ValueToQVariant(upper);
    QString loText, hiText;
    if (lo.type() == QVariant::Double && hi.type() == QVariant::Double) {
        // Enough decimals to tell narrow bounds apart.
        int decimals = 2;
        const double d = std::fabs(hi.toDouble() - lo.toDouble());
        if (d > 0 && std::log10(d) < 0)
            decimals = 2 + int(std::ceil(-std::log10(d)));
        loText = QString::number(lo.toDouble(), 'f', decimals);
        hiText = QString::number(hi.toDouble(), 'f', decimals);
    } else {
        loText = lo.toString();
        hiText = hi.toString();
    }
    const QString empty = QCoreApplication::translate("QObject", "<empty>");
    switch (index.column()) {
    case 0:
        return ColorConversion::QColor2ARGB(data(index, ColorRole).value<QColor>());
    case 1:
        return loText.isEmpty() ? empty : loText;
    case 2:
        return hiText.isEmpty() ? empty : hiText;
    default:
        return QVariant();
    }
}

bool ColorTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_theme || role != ColorRole || index.column() != 0 || index.row() < 0 || index.row() >= rowCount())
        return QAbstractTableModel::setData(index, value, role);
    const QColor color = value.canConvert<QColor>() ? value.value<QColor>() : QColor();
    Color out;
    ColorConversion::QColor2Color4B(color, out);
    m_theme->setColorAtIndex(out, uint32_t(index.row()));
    return true;
}

QVariant ColorTableModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Color");
    case 1:
        return tr("From");
    case 2:
        return tr("To");
    default:
        return QVariant();
    }
}

Qt::ItemFlags ColorTableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return index.column() == 0 ? base | Qt::ItemIsEditable : base;
}

} // namespace kvon
