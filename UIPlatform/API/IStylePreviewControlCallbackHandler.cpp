/*
 * Supplies the default answers of a style handler and merges its recent and full lists into one
 * without repeating the recent ones.
 */
#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>

namespace kvon::uiplatform::controls {

bool IStylePreviewControlCallbackHandler::isValidStyle(const std::string&)
{
    return true;
}

void IStylePreviewControlCallbackHandler::styleChanged(const kvon::Dom&) {}

kvon::Dom IStylePreviewControlCallbackHandler::getOrderedValues()
{
    kvon::Dom result = kvon::Dom::Array();
    const kvon::Dom recent = getMruStyles();
    // Null, which stands for no recent values, counts as an empty list.
    const size_t recentCount = recent.isArray() ? recent.size() : 0;
    for (size_t i = 0; i < recentCount; ++i) {
        const kvon::Dom& entry = recent[i];
        // An entry that is not a string is checked as the empty text. With recent [b, x], styles
        // [a, b, c] and x refused, the result is [b, a, c].
        if (isValidStyle(entry.isString() ? entry.asString() : std::string()))
            result.append(entry);
    }
    const kvon::Dom styles = getStyles();
    const size_t styleCount = styles.isArray() ? styles.size() : 0;
    for (size_t i = 0; i < styleCount; ++i) {
        const kvon::Dom& value = styles[i];
        // Refused recent values stay out of the rest too.
        bool isRecent = false;
        for (size_t r = 0; r < recentCount && !isRecent; ++r)
            isRecent = recent[r] == value;
        if (!isRecent)
            result.append(value);
    }
    return result;
}

} // namespace kvon::uiplatform::controls
