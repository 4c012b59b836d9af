#include "ModelBoundary.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QByteArray>
#include <QString>

#include <string>

namespace kvon {

const char* const ModelBoundary::MetaKey = "Boundary";

namespace {

std::shared_ptr<GeometryBuffer> readStoredBoundary(const Database* db)
{
    const std::wstring stored = db ? db->GetMetaValue(ModelBoundary::MetaKey) : std::wstring();
    if (stored.empty())
        return nullptr;
    const QByteArray blob = QByteArray::fromHex(QString::fromStdWString(stored).toLatin1());
    auto boundary = std::make_shared<GeometryBuffer>();
    std::string error;
    if (!boundary->LoadFromDaz(blob.constData(), size_t(blob.size()), &error) || boundary->point_count() == 0) {
        KVON_LOG(Log::Warning, "The stored model boundary is unreadable: " << error);
        return nullptr;
    }
    return boundary;
}

} // namespace

std::shared_ptr<GeometryBuffer> ModelBoundary::Read(const Database* db)
{
    std::shared_ptr<GeometryBuffer> boundary = readStoredBoundary(db);
    const MetricFrame* frame = boundary ? db->GetMetricFrame() : nullptr;
    if (frame && !frame->ToFrame(*boundary)) {
        KVON_LOG(Log::Warning, "The stored model boundary does not convert into the model's frame");
        return nullptr;
    }
    return boundary;
}

BBox2d ModelBoundary::StoredExtent(const Database* db)
{
    const std::shared_ptr<GeometryBuffer> boundary = readStoredBoundary(db);
    return boundary ? boundary->GetBBox2d() : BBox2d();
}

std::wstring ModelBoundary::MetaValue(const Database* db, const GeometryBuffer& boundary, bool stored)
{
    GeometryBuffer kept(boundary);
    const MetricFrame* frame = !stored && db ? db->GetMetricFrame() : nullptr;
    if (kept.point_count() == 0 || (frame && !frame->ToStored(kept)))
        return {};
    const std::vector<uint8_t> blob = kept.SaveToDaz();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(blob.data()), int(blob.size())).toHex())
        .toStdWString();
}

BBox2d ModelBoundary::Extent(const Database* db)
{
    const std::shared_ptr<GeometryBuffer> boundary = Read(db);
    return boundary ? boundary->GetBBox2d() : BBox2d();
}

} // namespace kvon
