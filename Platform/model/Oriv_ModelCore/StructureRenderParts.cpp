#include "StructureRenderParts.h"

#include "IStructureComponentRenderMaterial.h"
#include "IStructureComponentRenderPart.h"
#include "IStructurePart.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ModelCore {

struct StructureRenderParts::Store {
    IStructurePart* part = nullptr;
    Dom parts = Dom::Array();

    Dom& at(size_t index) { return parts.array()[index]; }
    void write() { part->setDefinitionValue(BridgeRenderPartsKey, parts); }
};

namespace {

using Store = StructureRenderParts::Store;

class StoredRenderMaterial : public IStructureComponentRenderMaterial {
public:
    StoredRenderMaterial(std::shared_ptr<Store> store, size_t part, size_t index)
        : m_store(std::move(store)), m_part(part), m_index(index)
    {
    }
    std::wstring name() const override { return Utf8ToW(read()["name"].asString()); }
    std::wstring texture() const override { return Utf8ToW(read()["texture"].asString()); }
    std::wstring renderStyle() const override { return Utf8ToW(read()["style"].asString()); }
    void setRenderStyle(const std::wstring& style) override
    {
        self()["style"] = ToUtf8(style);
        m_store->write();
    }

private:
    Dom& self() const { return m_store->at(m_part)["materials"].array()[m_index]; }
    const Dom& read() const { return self(); }

    std::shared_ptr<Store> m_store;
    size_t m_part;
    size_t m_index;
};

class StoredRenderPart : public IStructureComponentRenderPart {
public:
    StoredRenderPart(std::shared_ptr<Store> store, size_t index) : m_store(std::move(store)), m_index(index) {}
    std::wstring name() const override { return Utf8ToW(read()["name"].asString()); }
    int32_t volumeType() const override { return int32_t(read()["volumeType"].asInt(-1)); }
    void setVolumeType(int32_t volumeType) override
    {
        self()["volumeType"] = int64_t(volumeType);
        m_store->write();
    }
    std::map<std::wstring, std::shared_ptr<IStructureComponentRenderMaterial>> materials() const override
    {
        std::map<std::wstring, std::shared_ptr<IStructureComponentRenderMaterial>> out;
        const Dom& list = read()["materials"];
        if (!list.isArray())
            return out;
        for (size_t i = 0; i < list.array().size(); ++i)
            out.emplace(Utf8ToW(list.array()[i]["name"].asString()),
                        std::make_shared<StoredRenderMaterial>(m_store, m_index, i));
        return out;
    }
    std::shared_ptr<IStructureComponentRenderMaterial> createMaterial(const std::wstring& name,
                                                                      const std::wstring& texture) override
    {
        Dom& list = self()["materials"];
        if (!list.isArray())
            list = Dom::Array();
        Dom material = Dom::Object();
        material["name"] = ToUtf8(name);
        material["texture"] = ToUtf8(texture);
        material["style"] = std::string();
        list.append(std::move(material));
        m_store->write();
        return std::make_shared<StoredRenderMaterial>(m_store, m_index, list.array().size() - 1);
    }

private:
    Dom& self() const { return m_store->at(m_index); }
    const Dom& read() const { return self(); }

    std::shared_ptr<Store> m_store;
    size_t m_index;
};

} // namespace

StructureRenderParts::StructureRenderParts(IStructurePart& part) : m_store(std::make_shared<Store>())
{
    m_store->part = &part;
    const Dom stored = part.definition()[BridgeRenderPartsKey];
    // Only well-formed entries are kept: a hand-edited file may hold anything.
    for (const Dom& entry : stored.array())
        if (entry.isObject())
            m_store->parts.append(entry);
}

StructureRenderParts::~StructureRenderParts() = default;

void StructureRenderParts::removeAll()
{
    m_store->parts = Dom::Array();
    m_store->write();
}

std::shared_ptr<IStructureComponentRenderPart> StructureRenderParts::create(const std::wstring& name)
{
    Dom made = Dom::Object();
    made["name"] = ToUtf8(name);
    made["volumeType"] = int64_t(-1);
    made["materials"] = Dom::Array();
    m_store->parts.append(std::move(made));
    m_store->write();
    return std::make_shared<StoredRenderPart>(m_store, m_store->parts.array().size() - 1);
}

std::map<std::wstring, std::shared_ptr<IStructureComponentRenderPart>> StructureRenderParts::renderParts() const
{
    std::map<std::wstring, std::shared_ptr<IStructureComponentRenderPart>> out;
    for (const auto& renderPart : inOrder())
        out.emplace(renderPart->name(), renderPart);
    return out;
}

std::vector<std::shared_ptr<IStructureComponentRenderPart>> StructureRenderParts::inOrder() const
{
    std::vector<std::shared_ptr<IStructureComponentRenderPart>> out;
    for (size_t i = 0; i < m_store->parts.array().size(); ++i)
        if (m_store->parts.array()[i]["name"].isString() && !m_store->parts.array()[i]["name"].asString().empty())
            out.push_back(std::make_shared<StoredRenderPart>(m_store, i));
    return out;
}

} // namespace kvon::ModelCore
