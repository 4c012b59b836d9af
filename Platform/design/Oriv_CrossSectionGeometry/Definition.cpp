#include "Definition.h"

#include <QString>

namespace kvon::ComponentModel {

bool Definition::fromDom(const kvon::Dom& body)
{
    if (!body.isObject())
        return false;
    m_body = kvon::Dom::Object();
    for (const kvon::Dom::Member& member : body.objects())
        if (member.first != "styleType")
            m_body[member.first] = member.second;
    m_material = QString::fromStdString(m_body["material"].asString()).toStdWString();
    return true;
}

void Definition::toDom(kvon::Dom& body) const
{
    for (const kvon::Dom::Member& member : m_body.objects())
        body[member.first] = member.second;
}

void Definition::setMaterial(const std::wstring& material)
{
    m_material = material;
    m_body["material"] = QString::fromStdWString(material).toStdString();
}

} // namespace kvon::ComponentModel
