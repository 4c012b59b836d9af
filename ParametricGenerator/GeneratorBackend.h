#pragma once

// Answers one request of the parametric instance manager: finds the family
// item in the content libraries, takes the size's defaults, applies the
// request's parameters and evaluates the family's shape recipe.

#include <Oriv_Json/Dom.h>

#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace kvon::ParametricGenerator {

struct GeneratedShape;

class GeneratorBackend {
public:
    // The folders the application gave the worker at its start: SFF files
    // are written only below a cache folder, and a request may name only
    // these model and resources folders.
    struct Folders {
        QStringList caches;
        QStringList models;
        QStringList resources;
    };

    // Library roots searched first, in order (the "--local=" folder).
    explicit GeneratorBackend(QStringList libraryRoots, const Folders& folders = Folders());

    Dom handle(const Dom& request);
    // True once a "STOP" was answered.
    bool stopRequested() const { return m_stop; }

    // "a=1,b=x" into its pairs; "\" escapes ",", "=" and itself.
    static std::map<std::string, std::string> ParseParams(const std::string& text);

private:
    struct Family;
    Dom generate(const Dom& request, bool many);
    Dom section(const Dom& request, bool many);
    Dom renderInfo(const Dom& request);
    bool loadFamily(const Dom& body, Family& family, std::string& error) const;
    QString targetRoot(const std::string& target, std::string& error) const;
    bool writeSff(const std::string& target, const GeneratedShape& shape, bool& created, std::string& error) const;
    bool knownFolder(const std::string& folder, const QStringList& known) const;

    QStringList m_roots;
    QStringList m_caches, m_models, m_resources;
    bool m_stop = false;
};

} // namespace kvon::ParametricGenerator
