#pragma once

// A movie value bound to one column of a feature: it reads the column of the
// feature it is given into a Dom value and writes a Dom value back into the
// column, then stores the feature. It keeps no feature; the caller names one
// on every read and write.
//
// Main thread only.

#include <Oriv_Flarex/FlarexBinding.h>

#include <string>

namespace kvon {

class CityObject;

class FlarexDbValueBinding : public FlarexSimpleValueBinding {
    Q_OBJECT

public:
    FlarexDbValueBinding(const std::string& name, const std::wstring& columnName);
    ~FlarexDbValueBinding() override;

    // Null for a missing column, a null cell or a type that does not read.
    Dom dbValue(const CityObject& feature) const;
    // Writes and stores the feature; a missing column or a type that does
    // not write leaves the feature untouched and unstored.
    void setDbValue(CityObject& feature, const Dom& value);

    const std::wstring& columnName() const { return m_columnName; }

protected:
    virtual Dom getColumnValue(const CityObject& feature, const std::wstring& columnName) const;
    // True when the column was set.
    virtual bool setColumnValue(CityObject& feature, const std::wstring& columnName, const Dom& value);

private:
    const std::wstring m_columnName;
};

} // namespace kvon
