#include "ComponentModelStyles.h"

#include "MaterialStyle.h"
#include "StyleCache.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/Definition.h>

#include <map>

namespace kvon {
namespace ComponentModel {

using vrex::api::ComponentModel::Assembly;

AssemblyStyle::AssemblyStyle() : m_assembly(std::make_unique<Assembly>()) {}

AssemblyStyle::AssemblyStyle(const AssemblyStyle& other)
    : Style(other), bodyVersion(other.bodyVersion), m_assembly(std::make_unique<Assembly>(*other.m_assembly))
{
}

AssemblyStyle& AssemblyStyle::operator=(const AssemblyStyle& other)
{
    Style::operator=(other);
    bodyVersion = other.bodyVersion;
    *m_assembly = *other.m_assembly;
    return *this;
}

AssemblyStyle::~AssemblyStyle() = default;

std::unique_ptr<Style> AssemblyStyle::CreateObject()
{
    return std::make_unique<AssemblyStyle>();
}

void AssemblyStyle::to(Dom& body) const
{
    Style::to(body);
    m_assembly->toDom(body);
}

bool AssemblyStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    // A body of an older format starts as the default assembly.
    if (!body.has(Assembly::REFERENCES_TAG)) {
        *m_assembly = Assembly();
        bodyVersion = 2;
        return true;
    }
    bodyVersion = 2;
    return m_assembly->fromDom(body);
}

void AssemblyStyle::referencedStyles(const StyleReportCallback& callback) const
{
    for (const auto& reference : m_assembly->references()) {
        callback(reference.definitionId.c_str());
        if (!reference.secondId.empty())
            callback(reference.secondId.c_str());
    }
}

bool AssemblyStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback&) const
{
    const auto references = m_assembly->references();
    if (references.empty())
        return false;
    if (!cache)
        return true;
    for (const auto& reference : references)
        if (reference.definitionId.empty()
            || !dynamic_cast<const DefinitionStyle*>(cache->getStyle(reference.definitionId, DefinitionStyle::GetType(), false)))
            return false;
    return true;
}

uint64_t AssemblyStyle::numComponents() const
{
    return m_assembly ? m_assembly->references().size() : 0;
}

DefinitionStyle::DefinitionStyle() : m_definition(std::make_unique<Definition>()) {}

DefinitionStyle::~DefinitionStyle() = default;

std::unique_ptr<Style> DefinitionStyle::CreateObject()
{
    return std::make_unique<DefinitionStyle>();
}

void DefinitionStyle::to(Dom& body) const
{
    Style::to(body);
    m_definition->toDom(body);
}

bool DefinitionStyle::from(const Dom& body)
{
    return Style::from(body) && m_definition->fromDom(body);
}

void DefinitionStyle::referencedStyles(const StyleReportCallback& callback) const
{
    if (!m_definition->material().empty())
        callback(m_definition->material().c_str());
}

bool DefinitionStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback&) const
{
    const Dom& coordinates = m_definition->getCoordinates();
    if (!coordinates.isArray() || coordinates.array().empty() || m_definition->material().empty())
        return false;
    return !cache
           || dynamic_cast<const MaterialStyle*>(cache->getStyle(m_definition->material(), MaterialStyle::GetType(), false));
}

const std::wstring& DefinitionStyle::mapRenamedStyleId(const std::wstring& id)
{
    static const std::map<std::wstring, std::wstring> renamed = {
        {L"ComponentDefinition/Symmetric Sloped Median", L"ComponentDefinition/Sloped Median"},
        {L"ComponentDefinition/Partial Battered Curb", L"ComponentDefinition/Battered Curb"},
        {L"ComponentDefinition/Curb and Gutter", L"ComponentDefinition/Curb & Gutter"},
    };
    const auto found = renamed.find(id);
    return found == renamed.end() ? id : found->second;
}

} // namespace ComponentModel
} // namespace kvon
