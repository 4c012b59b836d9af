#pragma once

// The colour and style rows of a panel schema for the selection's table:
// their callbacks ask for the current table through the given function
// (which may outlive what it reads, so it must hold that weakly).

#include <UIPlatform/API/SharedPanels/IStyleControlCallbackFactory.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class TableStylePickerCallbackFactory : public IStyleControlCallbackFactory {
public:
    // Without `stylePickers` only colour pickers are made: styles belong to
    // one class each, which a mixed selection does not have.
    explicit TableStylePickerCallbackFactory(std::function<std::string()> table, bool stylePickers = true);

    // Colour and style pickers; null for any other representation.
    std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>
    createCallbackHandler(const std::string& propertyName, const std::string& representation) override;

private:
    std::function<std::string()> m_table;
    bool m_stylePickers;
};

} // namespace kvon
