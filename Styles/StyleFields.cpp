#include "StyleFields.h"

#include <Styles/StyleCache.h>

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon {
namespace StyleFields {

std::wstring text(const Dom& value)
{
    return value.isString() ? Utf8ToW(value.asString()) : std::wstring();
}

std::string utf8(const std::wstring& value)
{
    return ToUtf8(value);
}

void report(const StyleReportCallback& callback, const wchar_t* message)
{
    if (callback)
        callback(message);
}

void visit(const StyleReportCallback& visitor, const std::wstring& id)
{
    if (visitor && !id.empty())
        visitor(id.c_str());
}

bool resolves(const StyleCache* cache, const std::wstring& id, StyleType type)
{
    if (!cache || id.empty())
        return false;
    const Style* style = cache->getStyle(id, type, false);
    return style && style->getType() == type;
}

} // namespace StyleFields
} // namespace kvon
