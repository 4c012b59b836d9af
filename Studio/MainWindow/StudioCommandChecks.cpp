#include "StudioCommandChecks.h"

#include <Framework/FeatureOps/ClipboardContainsData.h>
#include <Framework/FeatureOps/DocumentHasSelectableFeatures.h>
#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/FeatureOps/FeaturesSelectedCheck.h>
#include <Framework/FeatureOps/NavToolsUnlocked.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Oriv_Application/FeatureOpCheckSequence.h>

namespace kvon {

StudioCommandChecks::StudioCommandChecks() = default;

StudioCommandChecks::~StudioCommandChecks()
{
    Reset();
}

void StudioCommandChecks::Build()
{
    document = std::make_unique<DocumentOpenCheck>();
    featuresSelected = std::make_unique<FeaturesSelectedCheck>();
    clipboardData = std::make_unique<ClipboardContainsData>();

    editableDocument = std::make_unique<FeatureOpCheckSequence>();
    editableDocument->addCheck(document.get());
    editableDocument->addCheck(&WriteableDocCheck::Get());

    editableSelection = std::make_unique<FeatureOpCheckSequence>();
    editableSelection->addCheck(editableDocument.get());
    editableSelection->addCheck(featuresSelected.get());
    editableSelection->addCheck(&NavToolsUnlocked::Get());

    selection = std::make_unique<FeatureOpCheckSequence>();
    selection->addCheck(document.get());
    selection->addCheck(featuresSelected.get());
    selection->addCheck(&NavToolsUnlocked::Get());

    selectAll = std::make_unique<FeatureOpCheckSequence>();
    selectAll->addCheck(editableDocument.get());
    selectAll->addCheck(&DocumentHasSelectableFeatures::Get());

    paste = std::make_unique<FeatureOpCheckSequence>();
    paste->addCheck(document.get());
    paste->addCheck(clipboardData.get());
}

void StudioCommandChecks::BuildEditablePaste()
{
    editablePaste = std::make_unique<FeatureOpCheckSequence>();
    editablePaste->addCheck(editableDocument.get());
    editablePaste->addCheck(clipboardData.get());
}

void StudioCommandChecks::Reset()
{
    editablePaste.reset();
    paste.reset();
    selectAll.reset();
    editableSelection.reset();
    selection.reset();
    editableDocument.reset();
    clipboardData.reset();
    featuresSelected.reset();
    document.reset();
}

} // namespace kvon
