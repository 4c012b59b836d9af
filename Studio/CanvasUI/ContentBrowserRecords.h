#pragma once

// What the catalogue content managers offer the content browser of the
// heads-up display: catalogues, part families and their sizes, as plain
// records that are copied deeply and moved cheaply (a moved-from record is
// left with empty lists). Texts are wide strings.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>
#include <vector>

namespace kvon::ContentUI {

// One catalogue as listed to the user.
struct PartCatalogAttr {
    std::wstring localName;
    std::wstring globalName;
    std::wstring localDescription;
};

// One geometry parameter of a part size; NaN when it has no value.
struct PartDimension {
    std::wstring name;
    double value = 0.0;
};

// One size of a part family.
struct PartSizeContent {
    std::wstring id;
    std::wstring name;
    // The same picture as `image` for parametric parts; empty for drainage.
    std::wstring thumbnail;
    std::wstring image;
    // In the order the catalogue gives them.
    std::vector<PartDimension> dimensions;
};

// One part family with its sizes.
struct PartFamilyContent {
    std::wstring familyId;
    std::wstring name;
    std::wstring globalName;
    std::wstring category;
    std::wstring material;
    std::wstring lengthUnit;
    // The parametric style mapped to the family (parametric catalogues only).
    std::wstring styleId;
    std::vector<PartSizeContent> sizes;
};

// One parametric catalogue with its families.
struct PartCatalogContent {
    std::wstring name;
    // The name the catalogue manager lists and finds it by.
    std::wstring catalogName;
    std::vector<PartFamilyContent> families;
};

// The catalogues of one content domain.
struct PartCatalogsContent {
    std::wstring contentDomain;
    // The application's unit culture when the list was built.
    UnitCulture unitCulture = UC_Metric;
    std::vector<PartCatalogAttr> catalogs;
    std::vector<PartFamilyContent> families;
};

} // namespace kvon::ContentUI
