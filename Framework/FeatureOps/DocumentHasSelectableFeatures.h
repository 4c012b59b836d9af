#pragma once

#include <Framework/FeatureOps/IFeatureOpCheckSingleton.h>

#include <Oriv_Data/ClassTypes.h>

#include <vector>

namespace kvon {

// Passes while the active document holds a class of feature that can be
// selected; undetermined while no document is open. Main thread.
class DocumentHasSelectableFeatures
    : public IFeatureOpCheckSingleton<DocumentHasSelectableFeatures, IFeatureOpCheck> {
public:
    // Whether features of a class of this type count as selectable; land
    // areas only while their preview is on.
    static bool IsQualifyingClassType(ClassType type, bool landAreasEnabled);

protected:
    DocumentHasSelectableFeatures() = default;
    ~DocumentHasSelectableFeatures() override;

private:
    friend class IFeatureOpCheckSingleton<DocumentHasSelectableFeatures, IFeatureOpCheck>;
    DocumentHasSelectableFeatures(const DocumentHasSelectableFeatures&) = delete;
    DocumentHasSelectableFeatures(DocumentHasSelectableFeatures&&) = delete;
    void initImpl() override;
    void update();

    std::vector<signals::connection> m_connections;
    // To the selection set of the open document, apart so that a closed
    // document's set is connected anew.
    signals::connection m_selectableClassesConnection;
};

} // namespace kvon
