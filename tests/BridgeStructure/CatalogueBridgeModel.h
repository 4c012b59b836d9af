#pragma once

// The hand-worked bridge with the shipped part catalogue behind the model's
// services, and bridge services that size a girder, pier, deck, footing or
// abutment from the catalogue's sizes as the application's would.

#include "TextbookBridgeModel.h"

#include <common/BridgeServicesStub.h>
#include <common/FuzzLoop.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Styles/parametric/CatalogManager.h>

#include <map>
#include <memory>
#include <string>

namespace bridge_textbook_test {

namespace mc = kvon::ModelCore;
namespace ppc = kvon::ParametricPartCatalog;

// The model's services with the shipped catalogue of each content domain.
struct ShippedCatalogue : oriv::test::ModelCoreServicesStub {
    std::shared_ptr<ppc::CatalogManager> catalogManager(const std::wstring& domain) override
    {
        auto& manager = managers[domain];
        if (!manager) {
            const std::wstring folder = (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary").toStdWString();
            manager = std::make_shared<ppc::CatalogManager>(
                std::make_shared<ContentManagement::ContentLibrary>(folder, L"/Styles/", nullptr), L"", L"", L"",
                domain);
        }
        return manager;
    }
    std::map<std::wstring, std::shared_ptr<ppc::CatalogManager>> managers;
};

struct CatalogueBridge : TextbookBridgeModel {
    explicit CatalogueBridge(bool steel = false) : TextbookBridgeModel(steel)
    {
        catalogue->cacheFolder = services->cacheFolder;
        catalogue->proposal = services->proposal;
        DynamicServiceManager::instance().registerService(catalogue, typeid(mc::IModelCoreServices));
    }
    std::shared_ptr<mc::IBridgeGirder> girder(int span, int index) const
    {
        for (const auto& g : current()->girders())
            if (g->definition()["span"].asInt(-1) == span && g->definition()["index"].asInt(-1) == index)
                return g;
        return nullptr;
    }
    std::shared_ptr<mc::IBridgeModelComponent> pier(size_t place) const
    {
        const auto piers = current()->piers();
        return place < piers.size() ? piers[place] : nullptr;
    }
    std::shared_ptr<ShippedCatalogue> catalogue = std::make_shared<ShippedCatalogue>();
};

// The bridge services' one-part sizes, as the catalogue gives them.
struct PartSizes : oriv::test::BridgeServicesStub {
    bool sizeLayout(mc::BridgeLayout& layout, const std::wstring& id) const override
    {
        if (id == L"IG-2000") {
            layout.girderSize = id;
            layout.girderDepth = 2.0;
            layout.girderFlangeWidth = 1.0;
            layout.girderSectionId = L"399002";
        } else if (id == L"CP-1200") {
            layout.pierSize = id;
            layout.columnWidth = layout.columnDepth = 1.2;
        } else if (id == L"SD-250") {
            layout.deckSize = id;
            layout.deckThickness = 0.25;
        } else if (id == L"FT-4") {
            layout.footingSize = id;
            layout.footingLength = layout.footingWidth = 4.0;
            layout.footingDepth = 1.0;
        } else if (id == L"AB-6") {
            layout.abutmentSize = id;
            layout.abutmentDepth = 1.2;
        } else {
            return false;
        }
        return true;
    }
};

struct RegisteredPartSizes {
    RegisteredPartSizes()
    {
        DynamicServiceManager::instance().registerService(sizes, typeid(mc::IBridgeServices));
    }
    ~RegisteredPartSizes() { DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeServices)); }
    std::shared_ptr<PartSizes> sizes = std::make_shared<PartSizes>();
};

} // namespace bridge_textbook_test
