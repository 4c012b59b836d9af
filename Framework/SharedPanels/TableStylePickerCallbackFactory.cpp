#include "TableStylePickerCallbackFactory.h"

#include "ColorPickerCallbacks.h"
#include "StylePickerCallbacks.h"

namespace kvon {

TableStylePickerCallbackFactory::TableStylePickerCallbackFactory(std::function<std::string()> table,
                                                                 bool stylePickers)
    : m_table(std::move(table)), m_stylePickers(stylePickers)
{
}

std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>
TableStylePickerCallbackFactory::createCallbackHandler(const std::string& propertyName,
                                                       const std::string& representation)
{
    if (representation == "ColorPicker")
        return std::make_shared<ColorPickerCallbacks>(m_table, propertyName, true);
    if (representation == "StylePicker" && m_stylePickers)
        return std::make_shared<StylePickerCallbacks>(m_table, propertyName, true);
    return nullptr;
}

} // namespace kvon
