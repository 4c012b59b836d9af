#include "RoadLinkImageCallbacksBase.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Styles/StyleManager.h>

#include <QPixmap>
#include <QString>

namespace kvon {

RoadLinkImageCallbacksBase::~RoadLinkImageCallbacksBase() = default;

void RoadLinkImageCallbacksBase::fillLinkImage(const std::string& styleId, std::string& displayName, QPixmap& preview,
                                               std::string& value)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if (styleId.empty() || !doc)
        return;
    const QString id = QString::fromStdString(styleId);
    displayName = QString::fromStdWString(StyleManager::StyleName(id.toStdWString())).toStdString();
    preview = doc->GetStylesWrapper().getPreview(id, false, false);
    value = styleId;
}

void RoadLinkImageCallbacksBase::openPicker(const std::shared_ptr<Platform::Properties::Property>&) {}

} // namespace kvon
