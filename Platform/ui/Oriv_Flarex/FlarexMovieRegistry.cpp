/*
 * Keeps one shared map from movie name to factory and makes movies from it. Registration stores
 * the name as given, while contains and create first cut a path down to its file name, so a movie
 * is found only if it was registered without a directory.
 */
#include "FlarexMovieRegistry.h"

#include "FlarexMovie.h"

#include <map>
#include <utility>

namespace kvon {

namespace {

std::map<std::string, FlarexMovieRegistry::Factory>& flarexMovieFactories()
{
    // Built on first use, so a registration that runs during static initialization still finds a
    // live map.
    static std::map<std::string, FlarexMovieRegistry::Factory> factories;
    return factories;
}

} // namespace

bool FlarexMovieRegistry::registerMovie(const std::string& name, Factory factory)
{
    if (name.empty() || !factory)
        return false;
    flarexMovieFactories()[name] = std::move(factory);
    return true;
}

bool FlarexMovieRegistry::unregisterMovie(const std::string& name)
{
    return flarexMovieFactories().erase(name) != 0;
}

bool FlarexMovieRegistry::contains(const std::string& path)
{
    const std::string name = movieName(path);
    return !name.empty() && flarexMovieFactories().count(name) != 0;
}

FlarexMovie* FlarexMovieRegistry::create(const std::string& path)
{
    const auto found = flarexMovieFactories().find(movieName(path));
    if (found == flarexMovieFactories().end())
        return nullptr;
    // A copy: the factory may register movies itself.
    const Factory factory = found->second;
    return factory();
}

std::string FlarexMovieRegistry::movieName(const std::string& path)
{
    // A path that ends in a separator gives an empty name, which registerMovie refuses, so it
    // matches nothing.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace kvon
