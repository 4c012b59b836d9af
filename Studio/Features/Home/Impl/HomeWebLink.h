#pragma once

// The web-home link of the home toolbar and the account flyout, for a
// cloud-project support state: with support the cloud-project site,
// without it the account's web home. Texts in the context "FendraFolderLink".

#include <string>

namespace kvon {

struct HomeWebLink {
    std::string label;
    std::string tooltip;
    std::string itemId;
    const char* url = nullptr;

    static HomeWebLink For(bool supported);
    // The account's own web page, whatever the support state.
    static const char* AccountUrl();
};

} // namespace kvon
