#include "DomJsonDeserializer.h"

namespace kvon {

namespace {

// The same limit as the file reader's: the tree is copied and destroyed
// recursively.
constexpr size_t domDeserializerMaxDepth = 512;

} // namespace

DomJsonDeserializer::DomJsonDeserializer(Dom& target) : m_root(target)
{
    m_root = Dom();
}

Dom* DomJsonDeserializer::nextSlot()
{
    if (m_skipped)
        return nullptr;
    if (m_open.empty()) {
        // One document, one value.
        if (m_rootTaken)
            return nullptr;
        m_rootTaken = true;
        return &m_root;
    }
    Dom* container = m_open.back();
    return container->isArray() ? &container->append() : &(*container)[m_key];
}

bool DomJsonDeserializer::store(Dom&& value)
{
    Dom* slot = nextSlot();
    if (!slot)
        return false;
    *slot = std::move(value);
    return true;
}

void DomJsonDeserializer::begin(const Dom& container)
{
    Dom* slot = m_open.size() < domDeserializerMaxDepth ? nextSlot() : nullptr;
    if (!slot) {
        ++m_skipped;
        return;
    }
    *slot = container;
    // The slot stays where it is: its container grows only after it closes.
    m_open.push_back(slot);
}

void DomJsonDeserializer::end()
{
    if (m_skipped)
        --m_skipped;
    else if (!m_open.empty())
        m_open.pop_back();
}

void DomJsonDeserializer::BeginObject()
{
    begin(Dom::Object());
}

void DomJsonDeserializer::ProcessKey(const std::string& key)
{
    m_key = key;
}

void DomJsonDeserializer::EndObject()
{
    end();
}

void DomJsonDeserializer::BeginArray()
{
    begin(Dom::Array());
}

bool DomJsonDeserializer::EndArray()
{
    const bool built = m_skipped == 0;
    end();
    return built;
}

bool DomJsonDeserializer::ProcessNull()
{
    return store(Dom());
}

bool DomJsonDeserializer::ProcessString(const std::string& value)
{
    return store(Dom(value));
}

bool DomJsonDeserializer::ProcessInteger(int64_t value)
{
    return store(Dom(static_cast<long long>(value)));
}

bool DomJsonDeserializer::ProcessDouble(double value)
{
    return store(Dom(value));
}

bool DomJsonDeserializer::ProcessBool(bool value)
{
    return store(Dom(value));
}

} // namespace kvon
