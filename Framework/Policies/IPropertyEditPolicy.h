#pragma once

// How the property panels may show a column of a feature class. One policy
// per class type; where several classes or features meet, the lowest mode
// wins.

#include <string>

namespace kvon {

class DatabaseTable;

// How the bridge of an edited part is rebuilt by the property commit.
enum BridgeRefreshFlags : unsigned {
    BridgeRefresh_FirstElements = 0x1,   // its deck and supports
    BridgeRefresh_GirderGroups = 0x100,  // the changed girder segment groups
    BridgeRefresh_Girders = 0x1000,      // the changed girders
    BridgeRefresh_SecondElements = 0x10000,
};

class IPropertyEditPolicy {
public:
    enum PropertyEditMode : int {
        Hidden = 0,   // no row for the column
        ReadOnly = 1, // shown, not editable
        Editable = 2,
    };

    virtual ~IPropertyEditPolicy() = default;
    virtual PropertyEditMode getPropertyEditMode(const std::wstring& columnName) const
    {
        (void)columnName;
        return Editable;
    }
    // What a change of the column (or, for a JSON attribute, its dotted
    // path) asks of the bridge the feature belongs to (BridgeRefreshFlags,
    // OR-ed); 0: nothing.
    virtual unsigned getPropertyExecutionRules(const std::wstring& columnOrPath) const
    {
        (void)columnOrPath;
        return 0;
    }
    // Of an extended attribute or a dotted path into a feature's JSON data.
    virtual PropertyEditMode getPathEditMode(const std::wstring& path) const
    {
        (void)path;
        return Editable;
    }
    // Whether single features may restrict a column further (then asked
    // for each selected feature).
    virtual bool hasOverridePropertyEditModeForInstance() const { return false; }
    // `row` is positioned on the feature.
    virtual PropertyEditMode getOverridePropertyEditModeForInstance(const DatabaseTable& row,
                                                                    const std::wstring& columnName,
                                                                    PropertyEditMode current) const
    {
        (void)row;
        (void)columnName;
        return current;
    }

protected:
    IPropertyEditPolicy() = default;
};

} // namespace kvon
