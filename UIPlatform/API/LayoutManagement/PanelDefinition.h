#pragma once

// One panel of an asset type in a panel schema: its name, the asset type that
// holds it and its rows in order (property name and definition; names may
// repeat).

#include "PropertyDefinition.h"

#include <string>
#include <utility>
#include <vector>

namespace kvon::LayoutManagement {

class PanelDefinition {
public:
    using Row = std::pair<std::string, PropertyDefinition>;
    using Rows = std::vector<Row>;

    explicit PanelDefinition(const std::string& name = std::string());

    const std::string& getPanelName() const { return m_name; }
    void setPanelName(const std::string& name) { m_name = name; }
    const std::string& getAssetName() const { return m_assetName; }
    void setAssetName(const std::string& name) { m_assetName = name; }

    const Rows& getProperties() const { return m_rows; }
    // The first row of that name; an invalid definition when there is none.
    PropertyDefinition getProperty(const std::string& name) const;
    // Appends, also when a row of that name exists.
    void addProperty(const std::string& name, const PropertyDefinition& definition);
    // Removes every row of that name; the others keep their order.
    void removeProperty(const std::string& name);

    bool isValid() const { return !m_name.empty(); }

private:
    std::string m_name;
    Rows m_rows;
    std::string m_assetName;
};

} // namespace kvon::LayoutManagement
