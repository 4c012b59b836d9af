#include <cstdio>

// The progress window is not built yet; say so rather than pretend.
int main()
{
    std::fprintf(stderr, "TerrovanActivityIndicator: the progress window is not available in this build.\n");
    return 1;
}
