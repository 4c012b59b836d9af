#include "PointCloudInfoSerializer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kvon {

namespace {

QJsonArray pointCloudInfoCorner(const double (&v)[3])
{
    return QJsonArray{v[0], v[1], v[2]};
}

bool pointCloudInfoReadCorner(const QJsonValue& value, double (&v)[3])
{
    const QJsonArray a = value.toArray();
    if (a.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!a[i].isDouble())
            return false;
        v[i] = a[i].toDouble();
    }
    return true;
}

} // namespace

std::wstring PointCloudInfoSerializer::getJsonFileName(const std::wstring& cloudPath)
{
    return cloudPath + L".info.json";
}

bool PointCloudInfoSerializer::write(const std::wstring& jsonFileName, const PointCloudInfo& info)
{
    QJsonObject root;
    root.insert(QStringLiteral("min"), pointCloudInfoCorner(info.min));
    root.insert(QStringLiteral("max"), pointCloudInfoCorner(info.max));
    QSaveFile file(QString::fromStdWString(jsonFileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = QJsonDocument(root).toJson();
    return file.write(data) == data.size() && file.commit();
}

bool PointCloudInfoSerializer::read(const std::wstring& jsonFileName, PointCloudInfo& info)
{
    QFile file(QString::fromStdWString(jsonFileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    PointCloudInfo result;
    if (!pointCloudInfoReadCorner(root.value(QStringLiteral("min")), result.min)
        || !pointCloudInfoReadCorner(root.value(QStringLiteral("max")), result.max))
        return false;
    info = result;
    return true;
}

} // namespace kvon
