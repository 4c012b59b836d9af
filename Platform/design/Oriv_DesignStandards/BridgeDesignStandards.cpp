#include "BridgeDesignStandards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace kvon {

namespace BridgeDesignConstants {
const wchar_t* const BRIDGE_DESIGN_STANDARDS_METRIC = L"BridgeDesignStandards_Metric.json";
const wchar_t* const BRIDGE_DESIGN_STANDARDS_IMPERIAL = L"BridgeDesignStandards_Imperial.json";
} // namespace BridgeDesignConstants

namespace {

// All or nothing: a section fills its record only when every value is there
// with the right kind, so a half-written file never gives a mixed record.
template <size_t N>
bool bdsNumbers(const QJsonValue& value, std::array<double, N>& out)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != static_cast<int>(N))
        return false;
    std::array<double, N> read{};
    for (size_t i = 0; i < N; ++i) {
        const QJsonValue item = array.at(static_cast<int>(i));
        if (!item.isDouble())
            return false;
        read[i] = item.toDouble();
    }
    out = read;
    return true;
}

template <size_t N>
bool bdsTexts(const QJsonValue& value, std::array<std::wstring, N>& out)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != static_cast<int>(N))
        return false;
    std::array<std::wstring, N> read;
    for (size_t i = 0; i < N; ++i) {
        const QJsonValue item = array.at(static_cast<int>(i));
        if (!item.isString())
            return false;
        read[i] = item.toString().toStdWString();
    }
    out = std::move(read);
    return true;
}

} // namespace

BridgeDesignStandards::BridgeDesignStandards(const std::wstring& fileName, const std::wstring& dataFolder, bool& ok)
{
    ok = false;
    const QString name = QString::fromStdWString(fileName);
    if (name.isEmpty() || dataFolder.empty() || QFileInfo(name).fileName() != name || name == QLatin1String("..")
        || name == QLatin1String("."))
        return;
    QFile file(QDir(QString::fromStdWString(dataFolder)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    m_root = document.object();
    ok = true;
}

bool BridgeDesignStandards::evalGirderSegmentGroupSettings(BridgeGirderGroupSettings& settings) const
{
    const QJsonObject section = m_root.value(QStringLiteral("GirderSegmentGroup")).toObject();
    const QJsonValue count = section.value(QStringLiteral("count"));
    BridgeGirderGroupSettings read;
    if (!count.isDouble() || count.toDouble() != static_cast<double>(count.toInt())
        || !bdsNumbers(section.value(QStringLiteral("values")), read.values)
        || !bdsTexts(section.value(QStringLiteral("content")), read.contentIds))
        return false;
    read.girderCount = count.toInt();
    settings = std::move(read);
    return true;
}

bool BridgeDesignStandards::evalClearanceEnvelopeSettings(ClearanceEnvelopeSettings& settings) const
{
    std::array<double, 2> values{};
    if (!bdsNumbers(m_root.value(QStringLiteral("ClearanceEnvelope")), values))
        return false;
    settings.height = values[0];
    settings.width = values[1];
    return true;
}

bool BridgeDesignStandards::evalGirderStyleSettings(GirderStyleSettings& settings) const
{
    std::array<std::wstring, 2> styles;
    if (!bdsTexts(m_root.value(QStringLiteral("GirderStyles")), styles))
        return false;
    settings.concreteGirderStyle = styles[0];
    settings.steelGirderStyle = styles[1];
    return true;
}

bool BridgeDesignStandards::evalGirderFamilyIconSettings(GirderFamilyIconSettings& settings) const
{
    const QJsonObject section = m_root.value(QStringLiteral("GirderFamilyIcons")).toObject();
    GirderFamilyIconSettings read;
    if (!bdsTexts(section.value(QStringLiteral("icons")), read.icons))
        return false;
    const QJsonValue options = section.value(QStringLiteral("options"));
    if (!options.isArray() || options.toArray().size() != static_cast<int>(read.options.size()))
        return false;
    for (size_t i = 0; i < read.options.size(); ++i) {
        const QJsonValue entry = options.toArray().at(static_cast<int>(i));
        if (!entry.isObject())
            return false;
        const QJsonObject object = entry.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isString())
                return false;
            read.options[i][it.key().toStdWString()] = it.value().toString().toStdWString();
        }
    }
    settings = std::move(read);
    return true;
}

bool BridgeDesignStandards::evalSplitterSettings(bool& enabled, double& minimumClearance, double& minimumLength,
                                                 double& maximumSpan, double& maximumLength) const
{
    const QJsonObject section = m_root.value(QStringLiteral("Splitter")).toObject();
    const QJsonValue flag = section.value(QStringLiteral("enabled"));
    std::array<double, 4> values{};
    if (!flag.isBool() || !bdsNumbers(section.value(QStringLiteral("values")), values))
        return false;
    enabled = flag.toBool();
    minimumClearance = values[0];
    minimumLength = values[1];
    maximumSpan = values[2];
    maximumLength = values[3];
    return true;
}

bool BridgeDesignStandards::evalConcreteMaterialSettings(BridgeConcreteMaterialSettings& settings) const
{
    return bdsNumbers(m_root.value(QStringLiteral("ConcreteMaterial")), settings.values);
}

bool BridgeDesignStandards::evalPartSizeFeatureSettings(PartSizeCatalogFeatureSettings& settings) const
{
    return bdsTexts(m_root.value(QStringLiteral("PartSizeCatalog")), settings.contentIds);
}

} // namespace kvon
