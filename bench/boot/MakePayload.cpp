// Writes the payload of the benchmark's game module: the bytes of an input file (a built shared
// library, so the payload compresses the way compiled code does) repeated up to a size.
//   make_payload <input> <output> <bytes>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_payload <input> <output> <bytes>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (source.empty()) {
        std::cerr << "make_payload: cannot read " << argv[1] << "\n";
        return 1;
    }
    const size_t total = std::strtoull(argv[3], nullptr, 10);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    for (size_t written = 0; written < total;) {
        const size_t n = std::min(source.size(), total - written);
        out.write(source.data(), static_cast<std::streamsize>(n));
        written += n;
    }
    return out ? 0 : 1;
}
