#include "PanelLayoutParser.h"

#include <Oriv_Platform/Log.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <stdexcept>
#include <unordered_set>

namespace kvon::LayoutManagement {

namespace {

const char* const kPlpReservedType = "DefaultPanelLayout";

} // namespace

class PanelLayoutParser_ {
public:
    using Panels = PanelLayoutParser::Panels;

    // Read-only after loading; handed-out nodes alias it and keep it alive.
    std::shared_ptr<const Dom> document = std::make_shared<const Dom>();
    const Dom* propertyDefinitions = nullptr;
    std::unordered_map<std::string, TypeClass> types;
    std::unordered_map<std::string, Panels> panelsByType;
    std::unordered_map<std::string, PropertyDefinition> definitions;
    std::set<std::string> classTypes;
    std::unordered_map<std::string, std::vector<std::string>> panelNames;

    void load(const std::wstring& path);
    void registerType(const std::string& name, const Dom& node, const TypeClass& parent);
    void readType(const std::string& type, Panels& panels);
    void readNode(const std::string& type, const Dom& node, Panels& panels);
    PropertyDefinition lookup(const std::string& name);
};

void PanelLayoutParser_::load(const std::wstring& path)
{
    const QString file = QString::fromStdWString(path);
    const QFileInfo info(file);
    if (!info.isFile() || info.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0)
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = in.readAll();
    in.close();
    // A document that does not parse is kept empty.
    auto parsed = std::make_shared<Dom>(Dom::FromJson(bytes.toStdString()));
    if (!parsed->isObject())
        parsed->clear();
    document = parsed;

    const Dom& root = *document;
    if (root.has("PropertyDefinitions") && !root["PropertyDefinitions"].isNull())
        propertyDefinitions = &root["PropertyDefinitions"];
    for (const auto& member : root["AssetList"].objects())
        registerType(member.first, member.second, TypeClass());
}

void PanelLayoutParser_::registerType(const std::string& name, const Dom& node, const TypeClass& parent)
{
    // Same name again: the last one registered wins.
    TypeClass type(name, std::shared_ptr<const Dom>(document, &node), parent);
    types[name] = type;
    if (name != kPlpReservedType)
        classTypes.insert(name);
    for (const auto& member : node["AssetList"].objects())
        registerType(member.first, member.second, type);
}

void PanelLayoutParser_::readType(const std::string& type, Panels& panels)
{
    const auto found = types.find(type);
    if (found == types.end() || !found->second.getNode())
        return;

    // The "Extends" chain, base last. A chain that comes back to a type it
    // already passed is cut there, so a loop in the file cannot hang the reader.
    std::vector<const Dom*> chain{found->second.getNode()};
    std::unordered_set<std::string> visited{type};
    while (chain.back()->has("Extends")) {
        const std::string base = (*chain.back())["Extends"].asString();
        if (!visited.insert(base).second) {
            KVON_LOG(Log::Warning, "Parser refused Extends " << base << " of " << type << ": the chain loops!");
            break;
        }
        const auto baseType = types.find(base);
        if (baseType == types.end() || !baseType->second.getNode()) {
            KVON_LOG(Log::Warning, "Parser can't find " << base << " in JSON file!");
            break;
        }
        chain.push_back(baseType->second.getNode());
    }
    for (auto node = chain.rbegin(); node != chain.rend(); ++node)
        readNode(type, **node, panels);
}

void PanelLayoutParser_::readNode(const std::string& type, const Dom& node, Panels& panels)
{
    const Dom& panelNodes = node["Panels"];
    for (const auto& panelMember : panelNodes.objects()) {
        const std::string& panelName = panelMember.first;
        if (panelMember.second.isNull()) {
            panels.erase(panelName);
            continue;
        }
        PanelDefinition& panel = panels[panelName];
        panel.setPanelName(panelName);
        panel.setAssetName(type);
        for (const auto& row : panelMember.second.objects()) {
            if (row.second.isNull()) {
                panel.removeProperty(row.first);
                continue;
            }
            const std::string definitionName = row.second.asString();
            PropertyDefinition definition = lookup(definitionName);
            if (!definition.isValid()) {
                // One bad row must not cost the type all its panels.
                KVON_LOG(Log::Warning, "Parser can't find property definition " << definitionName << " of "
                                                                                  << row.first << " in JSON file!");
                continue;
            }
            panel.addProperty(row.first, definition);
        }
    }
    for (const auto& inbuilt : node["InbuiltPanels"].objects()) {
        PanelDefinition& panel = panels[inbuilt.first];
        panel.setPanelName(inbuilt.first);
        panel.setAssetName(type);
    }
}

PropertyDefinition PanelLayoutParser_::lookup(const std::string& name)
{
    const auto cached = definitions.find(name);
    if (cached != definitions.end())
        return cached->second;
    if (!propertyDefinitions || !propertyDefinitions->has(name))
        return PropertyDefinition();
    PropertyDefinition definition(std::shared_ptr<const Dom>(document, &(*propertyDefinitions)[name]));
    definitions.emplace(name, definition);
    return definition;
}

PanelLayoutParser::PanelLayoutParser(const std::wstring& path)
    : m_impl(std::make_shared<PanelLayoutParser_>())
{
    m_impl->load(path);
}

PanelLayoutParser::PanelLayoutParser(const PanelLayoutParser&) = default;
PanelLayoutParser& PanelLayoutParser::operator=(const PanelLayoutParser&) = default;
PanelLayoutParser::~PanelLayoutParser() = default;

bool PanelLayoutParser::isValid() const
{
    return m_impl != nullptr;
}

const std::set<std::string>& PanelLayoutParser::getClassTypes() const
{
    return m_impl->classTypes;
}

bool PanelLayoutParser::has(const std::string& type) const
{
    return m_impl->types.count(type) != 0;
}

const TypeClass& PanelLayoutParser::operator[](const std::string& type) const
{
    const auto found = m_impl->types.find(type);
    if (found == m_impl->types.end())
        throw std::out_of_range(type);
    return found->second;
}

const TypeClass& PanelLayoutParser::operator[](const char* type) const
{
    return (*this)[std::string(type ? type : "")];
}

const PanelLayoutParser::Panels& PanelLayoutParser::getPanels(const std::string& type) const
{
    static const Panels none;
    if (!has(type))
        return none;
    Panels& panels = m_impl->panelsByType[type];
    if (panels.empty())
        m_impl->readType(type, panels);
    return panels;
}

std::vector<std::string> PanelLayoutParser::getPanelNames(const std::string& type) const
{
    std::vector<std::string>& names = m_impl->panelNames[type];
    if (names.empty())
        for (const auto& panel : getPanels(type))
            names.push_back(panel.first);
    return names;
}

PanelDefinition PanelLayoutParser::getPanel(const std::string& type, const std::string& panel) const
{
    const Panels& panels = getPanels(type);
    const auto found = panels.find(panel);
    return found == panels.end() ? PanelDefinition() : found->second;
}

PropertyDefinition PanelLayoutParser::lookupPropertyDefinition(const std::string& name) const
{
    PropertyDefinition definition = m_impl->lookup(name);
    if (!definition.isValid())
        throw std::out_of_range(name);
    return definition;
}

} // namespace kvon::LayoutManagement
