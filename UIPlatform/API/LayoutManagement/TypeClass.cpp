/*
 * Keeps a type's name, schema node and enclosing type behind a shared handle; each type holds its
 * parent, so a nested type keeps its whole chain of ancestors alive.
 */
#include "TypeClass.h"

namespace kvon::LayoutManagement {

class TypeClass_ {
public:
    std::string name;
    std::shared_ptr<const Dom> node;
    TypeClass parent;
};

TypeClass::TypeClass() = default;

TypeClass::TypeClass(const std::string& name, std::shared_ptr<const Dom> node, const TypeClass& parent)
    : m_impl(std::make_shared<TypeClass_>())
{
    m_impl->name = name;
    m_impl->node = std::move(node);
    m_impl->parent = parent;
}

TypeClass::TypeClass(const TypeClass&) = default;
TypeClass& TypeClass::operator=(const TypeClass&) = default;
TypeClass::~TypeClass() = default;

bool TypeClass::isValid() const
{
    return m_impl != nullptr;
}

std::string TypeClass::getName() const
{
    return m_impl ? m_impl->name : std::string();
}

const Dom* TypeClass::getNode() const
{
    return m_impl ? m_impl->node.get() : nullptr;
}

TypeClass TypeClass::getParent() const
{
    // A walk up the parents ends at an invalid handle, because a top-level type returns the empty
    // parent it was built with.
    return m_impl ? m_impl->parent : TypeClass();
}

} // namespace kvon::LayoutManagement
