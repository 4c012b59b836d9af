#include "ComponentModelStyles.h"

namespace kvon {

void StyleBodyRecord::to(Dom& out) const
{
    Style::to(out);
    for (const Dom::Member& member : body.objects())
        if (member.first != "styleType")
            out[member.first] = member.second;
}

bool StyleBodyRecord::from(const Dom& in)
{
    if (!Style::from(in))
        return false;
    body = Dom::Object();
    for (const Dom::Member& member : in.objects())
        if (member.first != "styleType")
            body[member.first] = member.second;
    return true;
}

bool StyleBodyRecord::readyToUse(const StyleCache*, const PathResolver*, const StyleReportCallback&) const
{
    return false;
}

namespace ComponentModel {

bool AssemblyStyle::from(const Dom& in)
{
    if (!StyleBodyRecord::from(in))
        return false;
    bodyVersion = 2;
    return true;
}

} // namespace ComponentModel

} // namespace kvon
