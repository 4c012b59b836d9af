#pragma once

// The movies this platform can play, by name. A movie path is looked up by
// its file name ("/app/swf/HUD.swf" plays the movie "HUD.swf"): the name is
// all that is read of it, no file is opened. Whoever offers a movie
// registers a factory for it; a movie gizmo asks here for its movie.
//
// Main thread only.

#include <functional>
#include <string>

namespace kvon {

class FlarexMovie;

class FlarexMovieRegistry {
public:
    // A new movie without parent; null when it cannot be made.
    using Factory = std::function<FlarexMovie*()>;

    FlarexMovieRegistry() = delete;

    // Registers or replaces the movie `name`; false for an empty name or factory.
    static bool registerMovie(const std::string& name, Factory factory);
    // False when no movie of that name was registered.
    static bool unregisterMovie(const std::string& name);
    // Whether a movie of that path's file name is registered.
    static bool contains(const std::string& path);
    // A new movie for the path's file name; null when none is registered.
    static FlarexMovie* create(const std::string& path);

    // The file name of a movie path: what follows its last "/" or "\".
    static std::string movieName(const std::string& path);
};

} // namespace kvon
