#pragma once

// Upgrades of feature styles that go with a model upgrade. Converting the
// styles of an older model can leave styles whose preview pictures must be
// made again; the document generates them once the model is open, through
// its style UI.

#include <functional>
#include <string>

namespace kvon {

class DatabaseUpgradeJournal;

class StyleUpgrade {
public:
    // Renders the preview of a style; with `save`, writes it beside the
    // style. Answers whether the picture was written (true when not asked to
    // save).
    using PreviewCallback = std::function<bool(const std::wstring& styleId, bool save)>;

    // Whether the upgrade recorded in the journal left style previews to make.
    static bool HasPendingStylePreviews(const DatabaseUpgradeJournal& journal);
    // Makes every pending preview through the callback; false at the first
    // preview that could not be written.
    static bool GeneratePendingStylePreviews(DatabaseUpgradeJournal& journal, const PreviewCallback& preview);

    StyleUpgrade() = delete;
};

} // namespace kvon
