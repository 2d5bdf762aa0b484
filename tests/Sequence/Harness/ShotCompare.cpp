// shot-compare: whether a screenshot matches its reference within a small per-pixel tolerance (software GL
// and font rasterisers may round a channel differently; a real change of the picture moves many pixels far).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads two PNG files into RGBA pixels and counts the pixels that differ too far in some channel.
// The exit status carries the result: 0 for a match, 1 for a difference in size or content, 2 for
// wrong arguments or an unreadable file.
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgba;
};

// Sets the width and height only on success, so `out` is usable only after true.
bool readPng(const char* path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        return false;
    }
    // Must come before PNG_IMAGE_SIZE, which depends on the format; RGBA gives four bytes a pixel
    // whatever the file stores.
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::puts("usage: shot-compare SHOT.png REFERENCE.png [CHANNEL_TOLERANCE [MAX_PERMILLE]]\n"
                  "Exit 0 when the pictures have the same size and at most MAX_PERMILLE (default 5) of a\n"
                  "thousand pixels differ by more than CHANNEL_TOLERANCE (default 24) in a channel.");
        return 0;
    }
    if (argc < 3 || argc > 5) {
        std::fputs("shot-compare: expected SHOT.png REFERENCE.png [CHANNEL_TOLERANCE [MAX_PERMILLE]]\n",
                   stderr);
        return 2;
    }
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 24;
    const int maxPermille = argc > 4 ? std::atoi(argv[4]) : 5;
    Picture shot;
    Picture reference;
    if (!readPng(argv[1], shot) || !readPng(argv[2], reference)) {
        // Reading the shot again tells which file failed; when both do, the shot is named.
        std::fprintf(stderr, "shot-compare: cannot read %s\n", readPng(argv[1], shot) ? argv[2] : argv[1]);
        return 2;
    }
    if (shot.width != reference.width || shot.height != reference.height) {
        std::fprintf(stderr, "shot-compare: %s is %ux%u, the reference %ux%u\n", argv[1], shot.width,
                     shot.height, reference.width, reference.height);
        return 1;
    }
    // Equal sizes mean equally long buffers, so one index serves both.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(shot.rgba[i + c]) - int(reference.rgba[i + c])) > tolerance) {
                ++differing;
                // A pixel counts once, however many of its channels are off.
                break;
            }
        }
    }
    const std::size_t pixels = std::size_t(shot.width) * shot.height;
    // Multiplying avoids the rounding of a division: of 307200 pixels at 5 permille, 1536 may
    // differ and 1537 fail.
    if (differing * 1000 > pixels * std::size_t(maxPermille)) {
        std::fprintf(stderr, "shot-compare: %s differs from %s in %zu of %zu pixels\n", argv[1], argv[2],
                     differing, pixels);
        return 1;
    }
    return 0;
}
