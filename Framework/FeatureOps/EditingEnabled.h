#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

namespace kvon {

// Passes when the environment variable
// "Ulvar.Testing.ActivateEditableModelTiles" says "TRUE" (in any case),
// read once; it gates renaming models in the user's model list. One
// instance lives as long as the library (Global).
class EditingEnabled : public IFeatureOpCheck {
public:
    EditingEnabled();
    ~EditingEnabled() override;

    static EditingEnabled& Global();
};

} // namespace kvon
