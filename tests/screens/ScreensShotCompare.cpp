// Compares a screenshot with its reference picture: the pictures match when they have the same size and at
// most a small share of their pixels differ by more than a small amount in some channel (software GL may
// round an edge differently).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const USAGE =
    "usage: screens-shot-compare REFERENCE.png SHOT.png [--tolerance N] [--fraction F]\n"
    "Exit 0 when at most the fraction F (default 0.002) of the pixels differ by more\n"
    "than N (default 24) in a channel, 1 when the pictures differ, 2 on bad use.\n";

// Rows follow each other without padding, one 32-bit value per pixel.
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint32_t> pixels;
};

// Works in two steps: the first call reads the header and gives the size, then the format is
// chosen and the buffer sized before the second call decodes into it. On false the picture may
// already have been resized, so its contents must not be used.
bool readPng(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    // Widened before multiplying, so that the product is not computed in 32 bits.
    picture.pixels.resize(std::size_t(image.width) * image.height);
    picture.width = image.width;
    picture.height = image.height;
    // A row stride of 0 lets libpng use tightly packed rows, which is the layout the buffer was
    // sized for.
    return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
}

// Returns the largest difference over the four bytes, alpha included. For 0xFF102030 and
// 0xFF102850 the bytes differ by 32, 8, 0 and 0, so the result is 32, above the default tolerance.
int channelDifference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        most = d > most ? d : most;
    }
    return most;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    int tolerance = 24;
    double fraction = 0.002;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            // An option given last, without its value, fails the i + 1 test and ends up in the
            // unknown argument branch.
            return 0;
        } else if (arg == "--tolerance" && i + 1 < argc) {
            tolerance = std::atoi(argv[++i]);
        } else if (arg == "--fraction" && i + 1 < argc) {
            fraction = std::atof(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-') {
            files.push_back(arg);
        } else {
            std::fprintf(stderr, "screens-shot-compare: unknown argument '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (files.size() != 2) {
        std::fputs("screens-shot-compare: two pictures are needed (see --help)\n", stderr);
        return 2;
    }
    Picture reference;
    Picture shot;
    if (!readPng(files[0].c_str(), reference) || !readPng(files[1].c_str(), shot)) {
        std::fprintf(stderr, "screens-shot-compare: cannot read %s or %s as PNG\n", files[0].c_str(),
                     files[1].c_str());
        return 2;
    }
    // Must come before the loop, which uses one index for both pixel vectors.
    if (reference.width != shot.width || reference.height != shot.height) {
        std::printf("%s: %ux%u, the reference is %ux%u\n", files[1].c_str(), shot.width, shot.height,
                    reference.width, reference.height);
        return 1;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
        // Adds 1 for a pixel over the tolerance; a difference equal to it still passes.
        differing += channelDifference(reference.pixels[i], shot.pixels[i]) > tolerance;
    }
    const double share = double(differing) / double(shot.pixels.size());
    std::printf("%s: %zu of %zu pixels differ from the reference\n", files[1].c_str(), differing,
                shot.pixels.size());
    // At 320 x 240 there are 76800 pixels and the default fraction allows 153.6, so 153 differing
    // pixels pass and 154 fail.
    return share <= fraction ? 0 : 1;
}
