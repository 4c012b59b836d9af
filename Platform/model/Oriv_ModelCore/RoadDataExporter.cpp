// The road's RPS pieces and its data documents, as every road model gives
// them from what it holds: its GUID, horizontal geometry, profile and style.

#include "IHorizGeomInfo.h"
#include "IRoadDataExporter.h"
#include "IRoadModel.h"
#include "IRoadStyleProvider.h"
#include "RPS/RPSIndex.h"
#include "Superelevation.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QCryptographicHash>
#include <QString>
#include <QUuid>

#include <cmath>

namespace kvon::ModelCore {

IRoadDataExporter::~IRoadDataExporter() = default;

namespace {

// The namespace of the name-based references of road pieces.
const QUuid kRoadPieceNamespace(QStringLiteral("{3c6f1f52-8a41-4d0e-9b7a-5e2d0c9a7b14}"));

std::wstring rdeHash(const QByteArray& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex()).toStdWString();
}

// Millimetres: what a design edit changes, and no rounding noise.
void rdeAppend(QByteArray& text, double value)
{
    text += QByteArray::number(std::round(value * 1000.0) / 1000.0, 'f', 3);
    text += ';';
}

class RoadDataExporter final : public IRoadDataExporter {
public:
    explicit RoadDataExporter(const IRoadModel& road)
        : m_road(road)
    {
    }

    bool exportRPSData(Dom& out) const override
    {
        const auto index = m_road.rpsIndex();
        if (!index || index->pieces().empty())
            return false;
        Dom data = Dom::Object();
        data["ParentGuid"] = QString::fromStdWString(m_road.guid()).toStdString();
        Dom& pieces = data["RPSVec"].toArray();
        for (const RPS::RPSPiece& piece : index->pieces())
            pieces.append(piece.fingerprint.toDom());
        out = std::move(data);
        return true;
    }

    bool exportSuperelevationData(Dom& out) const override
    {
        const auto se = m_road.superelevation();
        return se && se->exportData(out);
    }

private:
    const IRoadModel& m_road;
};

} // namespace

std::shared_ptr<const RPS::RPSIndex> IRoadModel::rpsIndex() const
{
    const std::wstring roadGuid = guid();
    const std::shared_ptr<const IHorizGeomInfo> horizontal = horizontalGeometry();
    if (roadGuid.empty() || !horizontal)
        return nullptr;
    const double start = horizontal->getStartStation();
    const double end = horizontal->getEndStation();
    if (!std::isfinite(start) || !std::isfinite(end) || !(end > start))
        return nullptr;
    const std::shared_ptr<GeometryBuffer> path = getStationRangeGeometry(start, end, 0);
    if (!path || path->point_count() < 2)
        return nullptr;

    RPS::RPSPiece piece;
    piece.startStation = start;
    piece.endStation = end;
    RPS::RPSFingerprint& f = piece.fingerprint;
    f.refGuid = QUuid::createUuidV5(kRoadPieceNamespace, QString::fromStdWString(roadGuid) + QStringLiteral("/0"))
                    .toString(QUuid::WithoutBraces)
                    .toStdWString();
    f.isDefaultRPS = true;
    f.length2D = end - start;
    f.bbox2d = path->GetBBox2d();
    f.clPathInDbCS = *path;
    QByteArray plan, elevations;
    for (size_t i = 0; i < path->point_count(); ++i) {
        const Vec3d p = path->GetPoint(i);
        rdeAppend(plan, p.x);
        rdeAppend(plan, p.y);
        rdeAppend(elevations, p.z);
    }
    rdeAppend(plan, start);
    rdeAppend(plan, end);
    const std::shared_ptr<IRoadStyleProvider> style = getStyleProvider();
    f.hashes[L"Horizontal"] = rdeHash(plan);
    f.hashes[L"Vertical"] = rdeHash(elevations);
    f.hashes[L"Style"] = rdeHash(style ? QString::fromStdWString(style->getStyleName()).toUtf8() : QByteArray());
    return std::make_shared<RPS::RPSIndex>(std::vector<RPS::RPSPiece>{std::move(piece)});
}

std::unique_ptr<IRoadDataExporter> IRoadModel::dataExporter() const
{
    if (!isComponentRoad())
        return nullptr;
    return std::make_unique<RoadDataExporter>(*this);
}

} // namespace kvon::ModelCore
