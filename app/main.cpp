#include <cstdio>

int main()
{
    std::fprintf(stderr, "Tarnelo: the main window is not built yet.\n");
    return 1;
}
