#pragma once

#include <string>

namespace kvon {

// Translates the texts of a dimensions view model; supplied by its owner.
class IDimensionsCatalogTranslator {
public:
    virtual ~IDimensionsCatalogTranslator() = default;
    virtual std::string translate(const std::string& text) = 0;

protected:
    IDimensionsCatalogTranslator() = default;
    IDimensionsCatalogTranslator(const IDimensionsCatalogTranslator&) = default;
    IDimensionsCatalogTranslator& operator=(const IDimensionsCatalogTranslator&) = default;
};

} // namespace kvon
