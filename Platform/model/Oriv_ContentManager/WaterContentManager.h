#pragma once

// The content operations of the water and utility libraries. A model's own
// library forwards to the shared one; a part family that the model uses is
// copied into the model's library, so the model keeps it when opened where
// the shared library lacks the family or holds another version of it.

#include <memory>
#include <string>

namespace ContentManagement {

class ContentLibrary;

class WaterContentManager {
public:
    static WaterContentManager& Instance();

    // The library of a folder from the process-wide registry (ContentManager):
    // the water libraries and the rest of the program share one library per folder.
    std::shared_ptr<ContentLibrary> getLibrary(const std::wstring& folder, bool create) const;

    // Copies the family `partId` of the content domain from the libraries
    // `library` forwards to into `library` itself: its item, the files the
    // item references (its "References", its gallery image and geometry
    // template beside it), and an entry in `library`'s copy of the
    // catalogue that lists it (the catalogue copied whole first, so the
    // model still lists the other families). True when the family is there
    // afterwards; a family the library already holds is left as it is.
    static bool copyContentFromCustomizedForwarder(const std::shared_ptr<ContentLibrary>& library,
                                                   const std::wstring& contentDomain, const std::string& partId);
};

} // namespace ContentManagement
