#include <cstdio>

int main()
{
    std::puts("zev2ptch: not built yet");
    return 1;
}
