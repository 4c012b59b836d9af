/*
 * Recognises style ids by their text alone, with no lookup or state.
 */
#include "BuiltInStyles.h"

namespace kvon {

namespace {

bool builtInStylesIsHex(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

} // namespace

bool BuiltInStyles::IsColor(const std::wstring& id)
{
    // The length is tested before id[0] is read, which an empty id lacks. xFF8000 and xFF800080
    // pass; XFF8000 fails, as the x must be lower case.
    if ((id.size() != 7 && id.size() != 9) || id[0] != L'x')
        return false;
    for (size_t i = 1; i < id.size(); ++i)
        if (!builtInStylesIsHex(id[i]))
            return false;
    return true;
}

bool BuiltInStyles::IsBuiltIn(const std::wstring& id)
{
    return id == WaterEffectID() || id == TerrainTextureEffectID();
}

std::wstring BuiltInStyles::WaterEffectID()
{
    return L"builtin:Water";
}

std::wstring BuiltInStyles::TerrainTextureEffectID()
{
    return L"builtin:TerrainTexture";
}

} // namespace kvon
