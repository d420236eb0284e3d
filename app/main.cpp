#include <cstdio>

int main()
{
    std::puts("Stundenwandler: the window is not built yet.");
    return 1;
}
