#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

namespace kvon {

// Passes when the process was started with editable model tiles switched on
// (environment "Ulvar.Testing.ActivateEditableModelTiles" = "true", in any
// case). Gates renaming models in the user's model list. Fixed for the life
// of the process.
class EditingEnabled : public IFeatureOpCheck {
public:
    EditingEnabled();
    ~EditingEnabled() override;

    // The one instance, made when the library loads.
    static EditingEnabled& Global();
};

} // namespace kvon
