#include "RainfallIDFContent.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <cmath>

namespace kvon {

const wchar_t* const RainfallIDFContent::BuiltInItemUri =
    L"Rules/DrainageDesign/Rainfall/IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D.PraxItem";

namespace {

// Periods within 1e-5 years are the same; a denominator within 1e-5 of 0 is none.
constexpr double kIdfTolerance = 1e-5 * 1e-5;

double idfNumber(const Dom& value)
{
    return value.isNumber() ? value.asDouble() : 0.0;
}

std::wstring idfLocalLibraryFolder()
{
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return services ? services->localLibraryDataPath() : std::wstring();
}

} // namespace

RainfallIDFContent::RainfallIDFContent(IDFDataType dataType) : m_dataType(dataType)
{
    if (m_dataType == IDFDataType_ReturnPeriodYearBDE)
        load(idfLocalLibraryFolder());
}

RainfallIDFContent::RainfallIDFContent(IDFDataType dataType, const std::wstring& libraryFolder) : m_dataType(dataType)
{
    if (m_dataType == IDFDataType_ReturnPeriodYearBDE)
        load(libraryFolder);
}

void RainfallIDFContent::load(const std::wstring& libraryFolder)
{
    const auto library = ContentManagement::ContentManager::Instance().getLibrary(libraryFolder, true);
    if (!library)
        return;
    const std::shared_ptr<Dom> item = library->load(BuiltInItemUri);
    if (!item || !item->isObject())
        return;
    const Dom& embedded = (*item)["EmbeddedData"];
    if (embedded.isObject() && embedded.has("ReturnPeriodYearEquationAsBDE"))
        m_idf = embedded["ReturnPeriodYearEquationAsBDE"];
}

std::vector<double> RainfallIDFContent::getReturnPeriods() const
{
    std::vector<double> periods;
    if (m_idf.isNull())
        return periods;
    for (const Dom& entry : m_idf["PeriodCoefficient"].array())
        periods.push_back(idfNumber(entry["ReturnPeriod"]));
    return periods;
}

double RainfallIDFContent::calculateIntensity(double returnPeriodYears, double durationMin) const
{
    if (m_idf.isNull())
        return 0.0;
    for (const Dom& entry : m_idf["PeriodCoefficient"].array()) {
        const double period = idfNumber(entry["ReturnPeriod"]);
        if ((returnPeriodYears - period) * (returnPeriodYears - period) > kIdfTolerance)
            continue;
        const double p = std::pow(idfNumber(entry["Dcoefficient"]) + durationMin, idfNumber(entry["Ecoefficient"]));
        return p * p > kIdfTolerance ? idfNumber(entry["Bcoefficient"]) / p : 0.0;
    }
    return 0.0;
}

} // namespace kvon
