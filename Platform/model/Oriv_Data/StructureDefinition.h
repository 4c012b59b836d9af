#pragma once

// The definition of a structure (a bridge or a tunnel) as its row keeps it:
// the record GUID that each regeneration of its parts renews, under which
// the data kept beside the model (volumes, dimensions) is filed.

#include <memory>
#include <string>

namespace kvon {

class DatabaseTable;

class StructureDefinition {
public:
    // The column of the structure classes that holds the record GUID.
    static const std::wstring& _RecordGuid();

    // Of the current row; null when there is none or its class keeps no
    // record GUID.
    template <class Definition>
    static std::unique_ptr<Definition> Of(const DatabaseTable& row)
    {
        return HasRecordGuid(row) ? std::unique_ptr<Definition>(new Definition(row)) : nullptr;
    }

    // True when the row holds no record GUID (null or empty).
    bool isRecordGuidNull() const { return m_recordGuid.empty(); }
    const std::wstring& getRecordGuid() const { return m_recordGuid; }

protected:
    explicit StructureDefinition(const DatabaseTable& row);

private:
    static bool HasRecordGuid(const DatabaseTable& row);
    std::wstring m_recordGuid;
};

class BridgeDefinition : public StructureDefinition {
    friend class StructureDefinition;
    using StructureDefinition::StructureDefinition;
};

class TunnelDefinition : public StructureDefinition {
    friend class StructureDefinition;
    using StructureDefinition::StructureDefinition;
};

} // namespace kvon
