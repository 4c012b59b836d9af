#pragma once

// One asset type of a panel schema: its name, its node in the schema document
// and the type it is nested in (an empty handle for top-level types). A
// handle: copies share one type.

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon::LayoutManagement {

class TypeClass_;

class TypeClass {
public:
    TypeClass();
    // `document` owns `node`; the type keeps it alive.
    TypeClass(const std::string& name, std::shared_ptr<const Dom> node, const TypeClass& parent);
    TypeClass(const TypeClass&);
    TypeClass& operator=(const TypeClass&);
    virtual ~TypeClass();

    bool isValid() const;
    std::string getName() const;
    // Null for an empty handle.
    const Dom* getNode() const;
    TypeClass getParent() const;

private:
    std::shared_ptr<TypeClass_> m_impl;
};

} // namespace kvon::LayoutManagement
