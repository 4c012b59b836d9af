/*
 * Names a girder from its index alone: the two ends take an exterior text, the others their index
 * as a number joined to an ordinal text. The texts arrive in a map under the keys defined here, so
 * the default translations or a caller's own map serve equally.
 */
#include "GirderNames.h"

#include <QCoreApplication>

namespace kvon {
namespace BridgeViewModels {

const char* const KeyLeftExt = "LExt";
const char* const KeyRightExt = "RExt";
const char* const KeyStInt = "StInt";
const char* const KeyNdInt = "NdInt";
const char* const KeyRdInt = "RdInt";
const char* const KeyThInt = "ThInt";

std::map<std::string, std::string> defaultGirderNameTexts()
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("GirderNames", text).toStdString();
    };
    return {{KeyLeftExt, tr("Left Exterior")}, {KeyRightExt, tr("Right Exterior")}, {KeyStInt, tr("st Interior")},
            {KeyNdInt, tr("nd Interior")},     {KeyRdInt, tr("rd Interior")},       {KeyThInt, tr("th Interior")}};
}

std::string positionalGirderName(int index, int girderCount, const std::map<std::string, std::string>& texts,
                                 const std::string& prefix)
{
    const bool exterior = index == 0 || index == girderCount - 1;
    const char* key = KeyThInt;
    std::string number;
    if (exterior) {
        // A lone girder is both ends at once; testing index 0 first makes it the left exterior
        // one.
        key = index == 0 ? KeyLeftExt : KeyRightExt;
    } else {
        // Index 0 is the left exterior girder, so index 1 is already the first interior one. Index
        // 22 gives "22nd Interior"; 111 has lastTwo 11 and gives "111th Interior".
        number = std::to_string(index);
        // The teens take "th" (11th, 12th, 13th), as do 4 to 20.
        const int lastTwo = index % 100;
        const int last = index % 10;
        if (lastTwo >= 4 && lastTwo <= 20)
            key = KeyThInt;
        else if (last == 1)
            key = KeyStInt;
        else if (last == 2)
            key = KeyNdInt;
        else if (last == 3)
            key = KeyRdInt;
    }
    const auto text = texts.find(key);
    if (text == texts.end())
        return prefix + " " + number;
    return number + text->second;
}

} // namespace BridgeViewModels
} // namespace kvon
