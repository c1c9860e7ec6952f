// Writes a large HOG archive for the benchmarks: bench_make_hog OUT ENTRIES TOTAL-BYTES. Entry sizes
// vary around TOTAL / ENTRIES (from a fixed seed, so every run makes the same file); names are
// "e0000001.dat" and so on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_make_hog OUT ENTRIES TOTAL-BYTES\n");
        return 2;
    }
    const unsigned long entries = std::strtoul(argv[2], nullptr, 10);
    const unsigned long long total = std::strtoull(argv[3], nullptr, 10);
    if (entries == 0 || total / entries < 2 || total / entries > 0x7FFFFFFF) {
        std::fprintf(stderr, "bench_make_hog: the sizes do not make an archive\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const auto mean = static_cast<std::uint32_t>(total / entries);
    std::mt19937 random(18);
    std::uniform_int_distribution<std::uint32_t> size(mean / 2, mean + mean / 2);
    std::vector<unsigned char> data(mean + mean / 2 + 1);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(random());
    std::fwrite("DHF", 1, 3, out);
    for (unsigned long i = 0; i < entries; ++i) {
        unsigned char head[17] = {};
        std::snprintf(reinterpret_cast<char*>(head), 13, "e%07lu.dat", i + 1);
        const std::uint32_t n = size(random);
        for (int b = 0; b < 4; ++b)
            head[13 + b] = static_cast<unsigned char>(n >> (8 * b));
        data[i % 1024] = static_cast<unsigned char>(i); // no two entries quite alike
        if (std::fwrite(head, 1, sizeof head, out) != sizeof head || std::fwrite(data.data(), 1, n, out) != n) {
            std::perror(argv[1]);
            return 1;
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
