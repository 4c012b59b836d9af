#include "AActivityItem.h"

#include <Oriv_Json/Dom.h>

#include <QString>

namespace kvon {

AActivityItem::~AActivityItem() = default;

void AActivityItem::toDom(Dom& value) const
{
    const auto utf8 = [](const std::wstring& text) { return QString::fromStdWString(text).toStdString(); };
    value["header"] = utf8(header());
    value["body"] = utf8(body());
    value["icon"] = utf8(icon());
    value["author"] = utf8(author());
    value["date"] = utf8(date());
}

} // namespace kvon
