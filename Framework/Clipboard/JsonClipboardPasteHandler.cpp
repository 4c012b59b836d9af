#include "JsonClipboardPasteHandler.h"

#include "FeatureCallback.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/Database.h>

namespace kvon {

JsonClipboardPasteHandler::JsonClipboardPasteHandler(api::CoreModel* target, bool overwrite, const Vec2d& position,
                                                     const BBox2d& sourceExtent, const std::wstring& srsCode)
    : m_target(target), m_overwrite(overwrite), m_position(position), m_sourceExtent(sourceExtent),
      m_srsCode(srsCode)
{
}

JsonClipboardPasteHandler::~JsonClipboardPasteHandler() = default;

std::unique_ptr<ExtractExtentReaderCallback> JsonClipboardPasteHandler::beginClass(const std::wstring& className,
                                                                                   const fdo::TableDef* table)
{
    Database* db = m_target ? m_target->Db() : nullptr;
    m_classId = db ? db->GetClassID(className) : ClassID(-1);
    return std::make_unique<FeatureCallback>(m_classId, m_position, m_sourceExtent, m_srsCode, table, &m_guidMap,
                                             &m_pasted, db);
}

void JsonClipboardPasteHandler::endClass(const std::wstring&, ExtractExtentReaderCallback& callback)
{
    if (m_classId >= 0 && callback.extent()->isValid())
        m_regions[m_classId].push_back(*callback.extent());
}

} // namespace kvon
