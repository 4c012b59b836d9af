/*
 * Supplies the cost column names of coverages as function-local statics, so the returned
 * references hold until the program ends.
 */
#include <Oriv_Data/Coverage.h>

namespace kvon {

const std::wstring& Coverage::_CostMethod()
{
    static const std::wstring name = L"CostMethod";
    return name;
}

const std::wstring& Coverage::_SoftCost()
{
    static const std::wstring name = L"SoftCost";
    return name;
}

const std::wstring& Coverage::_HardCost()
{
    static const std::wstring name = L"HardCost";
    return name;
}

} // namespace kvon
