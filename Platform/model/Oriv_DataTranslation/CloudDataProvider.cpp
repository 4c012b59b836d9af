/*
 * Answers a data provider's queries from the description given at construction and refuses every
 * file connection. Two subclasses replace the cloud flag with a user switch read through
 * TranslationUtils, and since the base class asks for that flag virtually, the switch also picks
 * the wording of the refusal.
 */
#include "CloudDataProvider.h"

#include <Oriv_DataTranslation/TranslationUtils.h>

#include <utility>

namespace kvon {
namespace api {

CloudDataProvider::CloudDataProvider(DataProviderDescription description)
    : m_description(std::move(description))
{
}

CloudDataProvider::~CloudDataProvider() = default;

std::wstring CloudDataProvider::getName() const
{
    return m_description.name;
}

std::wstring CloudDataProvider::getFriendlyName() const
{
    return m_description.friendlyName;
}

std::wstring CloudDataProvider::getProviderGuid() const
{
    return m_description.providerGuid;
}

std::wstring CloudDataProvider::getTooltip() const
{
    return m_description.tooltip;
}

// Stops as soon as the sink returns false, which lets a caller such as
// TranslationUtils::ValidateFile end at its first match. The pointers handed out belong to the
// description's strings, so a sink that keeps the text must copy it.
void CloudDataProvider::getExtensions(const TextSink& sink) const
{
    if (!sink)
        return;
    for (const std::wstring& extension : m_description.extensions)
        if (!sink(extension.c_str()))
            return;
}

bool CloudDataProvider::isCloudDataProvider() const
{
    return true;
}

// Independent of the cloud switches: turning one on changes isCloudDataProvider() of its provider
// but not this answer.
bool CloudDataProvider::isEnabled() const
{
    return false;
}

const char* CloudDataProvider::getTrScope() const
{
    return "CloudDataProvider";
}

std::wstring CloudDataProvider::getTranslationWarning() const
{
    return m_description.translationWarning;
}

// The result is false with or without an error sink; the sink only receives the reason. A 3D model
// provider whose switch is off reports the local translation text, with the switch on the cloud
// text.
bool CloudDataProvider::fileConnect(CoreModel*, const DataImportConfigSink&, const std::wstring& path,
                                    const TextSink& errors)
{
    if (errors) {
        const std::wstring text = isCloudDataProvider()
                                      ? L"The cloud data import service is not available: '" + path
                                            + L"' was not sent."
                                      : L"Local translation is not available here: '" + path + L"' was not read.";
        errors(text.c_str());
    }
    return false;
}

ThreeDimensionalModelCloudDataProvider::ThreeDimensionalModelCloudDataProvider(DataProviderDescription description)
    : CloudDataProvider(std::move(description))
{
}

// Read from the settings on each call, so a changed switch takes effect on existing providers. A
// switch that was never stored counts as off.
bool ThreeDimensionalModelCloudDataProvider::isCloudDataProvider() const
{
    return TranslationUtils::GetEnableCloudTranslation(TranslationUtils::KelmoreCloudTranslationKey());
}

LodarZorvikCloudDataProvider::LodarZorvikCloudDataProvider(DataProviderDescription description)
    : CloudDataProvider(std::move(description))
{
}

bool LodarZorvikCloudDataProvider::isCloudDataProvider() const
{
    return TranslationUtils::GetEnableCloudTranslation(TranslationUtils::LodarZorvikCloudTranslationKey());
}

std::wstring LodarZorvikCloudDataProvider::GetLocalSupportedLodarVersion()
{
    return L"2024";
}

CityGMLCloudDataProvider::CityGMLCloudDataProvider(DataProviderDescription description)
    : CloudDataProvider(std::move(description))
{
}

const wchar_t* LodarZorvikCloudDataImportConfig::PROVIDER_GUID()
{
    return L"{7A1C3E52-0B6D-4F8E-9C21-5D4B8A6F3E10}";
}

const wchar_t* Zorvik3DCloudDataImportConfig::PROVIDER_GUID()
{
    return L"{2F8D6B14-93A7-4C5E-8E0B-1A7C4D9F6B32}";
}

const wchar_t* Zorvik2DCloudDataImportConfig::PROVIDER_GUID()
{
    return L"{C4E90A77-5B21-4D3F-A6E8-0F2B7D1C9A54}";
}

} // namespace api
} // namespace kvon
