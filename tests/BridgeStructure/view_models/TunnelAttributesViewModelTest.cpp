// A tunnel's panel view model on a tunnel laid on the hand-worked road: its
// title when it has no name, a rename as one undo point, its read-only
// length and stations, and the navigation to its road and the road's
// tunnels.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/view_models/TunnelAttributesViewModel.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ITunnelModel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tunnelattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using VM = TunnelAttributesViewModel;

TEST(TunnelAttributesViewModel, AnUnnamedTunnelIsTitledAndARenameIsOneUndoPoint)
{
    TextbookBridgeModel m;
    const auto tunnel = m.addTunnel();
    ASSERT_TRUE(tunnel);
    const ClassFeatureID id = tunnel->id();
    ASSERT_TRUE(tunnel->setName(L"") && tunnel->update(false));
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);

    VM model(m.ctx, id, "Tunnel");
    const std::string title = "Tunnel " + std::to_string(id.featureID);
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), title);
    EXPECT_EQ(model.getPropertyValue(VM::AssetName).asString(), title);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::LengthName).asDouble(0), 40.0);
    EXPECT_TRUE(model.getProperty(VM::StartStationName)->isReadOnly());

    std::vector<std::string> words;
    auto heard = model.getProperty(VM::RefreshName)->valueChanged.connect(
        [&words](const auto*, const Dom& word) { words.push_back(word.asString()); });
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string("Hill Tunnel"))));
    heard.disconnect();
    EXPECT_EQ(words, std::vector<std::string>{"UndoPointOnlyWithSelect"});
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    EXPECT_EQ(mc::CacheManager::Instance()->getFeatureAs<mc::ITunnelModel>(m.ctx, id)->name(), L"Hill Tunnel");

    std::string key, name;
    const auto siblings = model.getSiblingsNaviagtion(key, name, "T", "Tunnel");
    ASSERT_EQ(siblings.size(), 1u);
    EXPECT_EQ(key, "T" + std::to_string(id.featureID));
    EXPECT_EQ(name, "Hill Tunnel");
    const auto parents = model.getParentsNaviagtion(key, name, "R", "Road");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents.front().second.second, m.longRoad->id());

    // A feature that is no tunnel gets the common rows only.
    EXPECT_FALSE(VM(m.ctx, m.bridge->id(), "Tunnel").getProperty(VM::LengthName));
}

} // namespace tunnelattributesviewmodeltest
