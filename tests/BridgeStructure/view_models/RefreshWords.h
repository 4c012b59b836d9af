#pragma once

// The words a structure view model writes into its "Refresh" property, as
// the panel hears them, taken in the order they came.

#include <BridgeStructure/view_models/StructureAttributesViewModelBase.h>

#include <Oriv_Platform/Properties/Property.h>

#include <signals.h>

#include <string>
#include <vector>

namespace bridge_view_model_test {

struct RefreshWords {
    // Any view model with a "Refresh" property (a panel's, a component card's).
    explicit RefreshWords(kvon::Platform::Properties::PropertyList& model,
                          const char* key = kvon::BridgeViewModels::StructureAttributesViewModelBase::RefreshName)
    {
        connection = model.getProperty(key)
                         ->valueChanged.connect([this](const auto*, const kvon::Dom& word) {
                             heard.push_back(word.asString());
                         });
    }
    ~RefreshWords() { connection.disconnect(); }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
    std::vector<std::string> heard;
    signals::connection connection;
};

} // namespace bridge_view_model_test
