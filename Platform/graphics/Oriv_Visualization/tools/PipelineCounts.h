#pragma once

// What the GPU did for a frame, counted by the driver's pipeline statistics
// queries (where it offers them): vertices shaded, triangles handed over and
// reaching the rasteriser, fragments shaded. For the renderer benchmark and
// its yardstick, so that their frames compare by work as well as by time.
// Header-only; the caller passes its context's function lookup.

#include <cstdint>
#include <cstdio>
#include <functional>

namespace benchscene {

class PipelineCounts {
public:
    using Resolve = std::function<void*(const char*)>;

    explicit PipelineCounts(const Resolve& resolve)
    {
        genQueries = reinterpret_cast<GenQueries>(resolve("glGenQueries"));
        beginQuery = reinterpret_cast<BeginQuery>(resolve("glBeginQuery"));
        endQuery = reinterpret_cast<EndQuery>(resolve("glEndQuery"));
        result = reinterpret_cast<Result>(resolve("glGetQueryObjectui64v"));
        getError = reinterpret_cast<GetError>(resolve("glGetError"));
        if (genQueries && beginQuery && endQuery && result && getError)
            genQueries(Count, queries);
    }

    void begin()
    {
        if (!result)
            return;
        while (getError() != 0) {
        }
        began = 0;
        for (int i = 0; i < Count && began == i; ++i) {
            beginQuery(Targets[i], queries[i]);
            if (getError() == 0)
                ++began;
        }
    }

    // Prints the counts after `what`; nothing where the driver has no such
    // queries.
    void end(const char* what)
    {
        if (!result || began == 0)
            return;
        uint64_t values[Count] = {};
        for (int i = 0; i < began; ++i)
            endQuery(Targets[i]);
        for (int i = 0; i < began; ++i)
            result(queries[i], 0x8866 /* GL_QUERY_RESULT */, &values[i]);
        if (began == Count)
            std::printf("%s: %llu vertices shaded, %llu triangles handed over, %llu past clipping, %llu "
                        "fragments shaded\n",
                        what, static_cast<unsigned long long>(values[0]), static_cast<unsigned long long>(values[1]),
                        static_cast<unsigned long long>(values[2]), static_cast<unsigned long long>(values[3]));
    }

private:
    static constexpr int Count = 4;
    // Vertex shader invocations, primitives submitted, clipping output
    // primitives, fragment shader invocations.
    static constexpr unsigned Targets[Count] = {0x82F0, 0x82EF, 0x82F7, 0x82F4};
    using GenQueries = void (*)(int, unsigned*);
    using BeginQuery = void (*)(unsigned, unsigned);
    using EndQuery = void (*)(unsigned);
    using Result = void (*)(unsigned, unsigned, uint64_t*);
    using GetError = unsigned (*)();
    GenQueries genQueries = nullptr;
    BeginQuery beginQuery = nullptr;
    EndQuery endQuery = nullptr;
    Result result = nullptr;
    GetError getError = nullptr;
    unsigned queries[Count] = {};
    int began = 0;
};

} // namespace benchscene
