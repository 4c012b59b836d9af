#pragma once

#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>

namespace kvon {
namespace uiplatform {
namespace service {

// The process-wide service of the UI component library. The display units
// are static: they work with or without an instance.
class UIPlatform {
public:
    ~UIPlatform();
    UIPlatform(const UIPlatform&) = delete;
    UIPlatform& operator=(const UIPlatform&) = delete;

    static bool IsInitialized();
    // Only while IsInitialized() is true.
    static UIPlatform& Instance();

    // Display unit of a unit type: the stored one for types 2 to 12, always
    // UOM_Dimensionless for UT_Dimensionless, UOM_None for every other type.
    static kvon::Unit GetUnit(kvon::UnitType type);
    // Stores the unit for types 2 to 12; other types are ignored.
    static void SetUnit(kvon::UnitType type, kvon::Unit unit);
    static kvon::UnitCulture GetUnitCulture();
    static void SetUnitCulture(kvon::UnitCulture culture);

    const std::wstring& getResourceDataPath() const;
    // The resource data path joined with "ui/styles".
    std::wstring getStyleSheetsPath() const;

private:
    explicit UIPlatform(const std::wstring& resourceDataPath);

    struct Private;
    std::unique_ptr<Private> d;

    static std::unique_ptr<UIPlatform> s_instance;
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
