#pragma once

// The checks run before files go to a data provider (sign-in, consent to
// the cloud service, the service's end date, the desktop products that
// local translation needs, the CityGML provider's state), and small helpers
// of the data-import code. None keeps state; what they remember lives in
// the data translation settings. Main thread: they may show modal boxes,
// parented to the application's main window.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace kvon {
namespace api {
class CloudDataProvider;
class IDataProvider;
} // namespace api

// True when signed in to the cloud account; otherwise says so in a box.
bool checkDataImportLogin();
// True when the user allows sending data to the cloud service (asked when
// no lasting consent is stored).
bool confirmCloudPermission();
// Whole days from now to the end of the cloud service; 2147483647 when no
// end is known. Negative once it has passed.
int daysUntilDataImportServiceEnds();
// Shows the end-of-service notice when it is due and not switched off.
void showDataImportServiceNotice();
// Shows the provider's translation warning unless switched off for it.
void showTranslationWarning(const std::shared_ptr<api::CloudDataProvider>& provider);
// True when the model-review product's translation plug-in is in place
// (offers to install it when it is missing).
bool ensureKelmorePluginReady();
// True when the drafting product needed for local civil-design import is
// installed; otherwise says so in a box.
bool checkKordexInstalled();
// True for a CityGML provider that is switched off.
bool isDisabledCityGmlProvider(api::IDataProvider* provider);
// Shows the provider's text with the importer's name as a link.
void showCityGmlImporterNotice(const std::wstring& text);

// The file-name part of a path.
QString qtFileName(const QString& path);
// The path's extension with its leading dot; empty when it has none.
QString qtExtensionName(const QString& path);

// A text sink that appends each text to `texts` and goes on.
std::function<bool(const wchar_t*)> textCollector(QStringList& texts);

} // namespace kvon
