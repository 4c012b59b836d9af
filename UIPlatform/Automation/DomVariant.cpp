#include <UIPlatform/Automation/DomVariant.h>

#include <QRect>
#include <QSize>
#include <QString>

namespace kvon {

QVariant DomToQVariant(const Dom& value)
{
    switch (value.type()) {
    case 0:
    case Dom::StringType:
        return QVariant(QString::fromStdString(value.asString(std::string())));
    case Dom::BoolType:
        return QVariant(value.asBool(false));
    case Dom::IntType:
        return QVariant(static_cast<qlonglong>(value.asInt(0)));
    case Dom::DoubleType:
        return QVariant(value.asDouble(0.0));
    default:
        return QVariant();
    }
}

Dom QVariantToDom(const QVariant& value)
{
    if (!value.isValid())
        return Dom::Null();
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        return Dom(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
        return Dom(value.toInt());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Dom(static_cast<long long>(value.toLongLong()));
    case QMetaType::Double:
        return Dom(value.toDouble());
    case QMetaType::QString:
        return Dom(value.toString().toStdString());
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        Dom result = Dom::Object();
        result["x"] = r.x();
        result["y"] = r.y();
        result["width"] = r.width();
        result["height"] = r.height();
        return result;
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        Dom result = Dom::Object();
        result["width"] = s.width();
        result["height"] = s.height();
        return result;
    }
    default:
        return Dom(value.toString().toStdString());
    }
}

} // namespace kvon
