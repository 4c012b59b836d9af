#pragma once

// Local translation of model-review files needs the model-review desktop
// product with the translation plug-in in its plug-in folder. That product
// does not exist on this platform: the manager finds no product, no plug-in
// is ready and none can be copied.

#include <QString>

namespace kvon {

// The product version, the plug-in's source folder and the texts of the
// messages about product and plug-in.
class KelmoreTranslator {
public:
    static QString GetKelmoreVersion();
    // The folder shipped with the translation library that holds the plug-in.
    static QString GetPluginFolder();

    static QString ProductNotFoundText();
    static QString PluginMissingTitle();
    static QString PluginMissingDetail();
    static QString PluginMissingComment();
    static QString PluginInstalledText();
};

class KelmoreManager {
public:
    explicit KelmoreManager(const QString& version);

    bool isProductFound() const;
    bool isPluginReady() const;
    // Copies the plug-in from `folder` into the product; false when it failed.
    bool copyPlugin(const QString& folder);

private:
    QString m_version;
};

} // namespace kvon
