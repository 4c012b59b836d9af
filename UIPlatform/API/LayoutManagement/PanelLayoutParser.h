#pragma once

// Reader of a panel schema (a JSON file): the asset types, the panels of each
// type (following "Extends") and the named property definitions their rows
// point to. A handle: copies share one reader. Reading never fails: a missing
// or broken file gives a reader without types.

#include "PanelDefinition.h"
#include "PropertyDefinition.h"
#include "TypeClass.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvon::LayoutManagement {

class PanelLayoutParser_;

class PanelLayoutParser {
public:
    using Panels = std::unordered_map<std::string, PanelDefinition>;

    explicit PanelLayoutParser(const std::wstring& path);
    PanelLayoutParser(const PanelLayoutParser&);
    PanelLayoutParser& operator=(const PanelLayoutParser&);
    virtual ~PanelLayoutParser();

    bool isValid() const;

    // Every registered type at any depth but "DefaultPanelLayout", ascending.
    const std::set<std::string>& getClassTypes() const;
    bool has(const std::string& type) const;
    // Throws std::out_of_range (carrying the name) for a type not registered.
    const TypeClass& operator[](const std::string& type) const;
    const TypeClass& operator[](const char* type) const;

    // Read on first request; empty for a type not registered.
    const Panels& getPanels(const std::string& type) const;
    // Each panel name once; the order carries no meaning.
    std::vector<std::string> getPanelNames(const std::string& type) const;
    // An invalid definition when the type has no such panel.
    PanelDefinition getPanel(const std::string& type, const std::string& panel) const;
    // Throws std::out_of_range (carrying the name) for a name not defined.
    PropertyDefinition lookupPropertyDefinition(const std::string& name) const;

private:
    std::shared_ptr<PanelLayoutParser_> m_impl;
};

} // namespace kvon::LayoutManagement
