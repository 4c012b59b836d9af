#include "ModelBoundary.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QByteArray>
#include <QString>

#include <string>

namespace kvon {

const char* const ModelBoundary::MetaKey = "Boundary";

std::shared_ptr<GeometryBuffer> ModelBoundary::Read(const Database* db)
{
    const std::wstring stored = db ? db->GetMetaValue(MetaKey) : std::wstring();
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

BBox2d ModelBoundary::Extent(const Database* db)
{
    const std::shared_ptr<GeometryBuffer> boundary = Read(db);
    return boundary ? boundary->GetBBox2d() : BBox2d();
}

} // namespace kvon
