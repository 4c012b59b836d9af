#pragma once

// An accepted edit of a junction's property stack (an intersection or a
// roundabout) made one undo step "Change Junction Property: <name>": the
// changed area is regenerated first, then the checkpoint and the feature's
// change signal are posted to the main thread, in that order, so they are
// never made inside the view model's change handler.

#include <Oriv_Platform/Math/BBox.h>

#include <memory>
#include <string>

namespace kvon {

class KvonDocument;

namespace ModelCore {
class IJunctionModel;
}

class JunctionPropertyCommit {
public:
    JunctionPropertyCommit() = delete;

    // Nothing without a document or a junction; an empty area regenerates nothing.
    static void Commit(KvonDocument* document, const std::shared_ptr<ModelCore::IJunctionModel>& junction,
                       const BBox2d& changed, const std::string& propertyName);
};

} // namespace kvon
