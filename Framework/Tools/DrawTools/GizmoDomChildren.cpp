#include "GizmoDomChildren.h"

#include <Oriv_Json/Dom.h>

#include <utility>

namespace kvon {

void AppendGizmoDomChild(Dom& element, Dom child)
{
    if (!element.isObject())
        element = Dom::Object();
    Dom& children = element["children"];
    if (!children.isArray())
        children = Dom::Array();
    if (!child.isNull())
        children.append(std::move(child));
}

} // namespace kvon
