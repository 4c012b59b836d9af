#include "Road.h"

namespace kvon {

const std::wstring& Road::_GradingData()
{
    static const std::wstring name = L"GradingData";
    return name;
}

const std::wstring& Road::_Function()
{
    static const std::wstring name = L"Function";
    return name;
}

const std::wstring& Road::_MaxSpeed()
{
    static const std::wstring name = L"MaxSpeed";
    return name;
}

const std::wstring& Road::BaseClassName()
{
    static const std::wstring name = L"Road";
    return name;
}

} // namespace kvon
