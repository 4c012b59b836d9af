#pragma once

// The checks that enable the main window's commands: whether a document is
// open, whether it may be edited, whether features are selected and whether
// the clipboard holds features, and their combinations. Made by the window's
// constructor (Build) and dropped by its destructor (Reset), the
// combinations before their parts.
//
// Main thread only.

#include <memory>

namespace kvon {

class ClipboardContainsData;
class DocumentOpenCheck;
class FeatureOpCheckSequence;
class FeaturesSelectedCheck;

class StudioCommandChecks {
public:
    StudioCommandChecks();
    ~StudioCommandChecks();

    // Makes every check but the editable paste check, which the command
    // table makes with its commands.
    void Build();
    // The paste commands need a model that may be edited.
    void BuildEditablePaste();
    void Reset();

    std::unique_ptr<DocumentOpenCheck> document;
    std::unique_ptr<FeaturesSelectedCheck> featuresSelected;
    std::unique_ptr<ClipboardContainsData> clipboardData;
    // A document that may be edited.
    std::unique_ptr<FeatureOpCheckSequence> editableDocument;
    // Features selected in a document that may be edited, navigation tools unlocked.
    std::unique_ptr<FeatureOpCheckSequence> editableSelection;
    // Features selected in an open document, navigation tools unlocked.
    std::unique_ptr<FeatureOpCheckSequence> selection;
    // A document that may be edited and holds a class of feature that can be selected.
    std::unique_ptr<FeatureOpCheckSequence> selectAll;
    // An open document and features on the clipboard.
    std::unique_ptr<FeatureOpCheckSequence> paste;
    // A document that may be edited and features on the clipboard.
    std::unique_ptr<FeatureOpCheckSequence> editablePaste;
};

} // namespace kvon
