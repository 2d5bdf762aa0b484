// The scripted harness saves "<frame> shot <path.png>" pictures: the logical screen of that frame, after it
// is drawn, relative to the folder the harness was started from.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Picture readPng(const std::filesystem::path& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str())) {
        image.format = PNG_FORMAT_BGRA;
        picture.pixels.resize(std::size_t(image.width) * image.height);
        png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr);
        picture.width = int(image.width);
        picture.height = int(image.height);
    }
    return picture;
}

} // namespace

TEST(HarnessShot, ShotsAreTheLogicalPictureOfTheirFrame) {
    // Per process: runs of other checkouts on the same machine share the temporary folder.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("graphics-harness-shot-" + std::to_string(getpid()));
    std::filesystem::remove_all(work);
    // A shot's folder must exist before the run: the harness refuses a script that would lose its pictures.
    std::filesystem::create_directories(work / "sub");
    std::ofstream(work / "script.txt") << "1 shot one.png\n2 shot sub/two.png\n3 end\n";
    const std::string command =
        "cd " + work.string() + " && " + VZ_SHOT_HARNESS + " --script script.txt > out.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Picture one = readPng(work / "one.png");
    Picture two = readPng(work / "sub/two.png");
    ASSERT_EQ(one.width, 800);
    ASSERT_EQ(one.height, 600);
    ASSERT_EQ(two.width, 800);
    EXPECT_EQ(one.at(400, 300), 0xFF00FF00u); // frame 1
    EXPECT_EQ(two.at(400, 300), 0xFF0000FFu); // frame 2
    EXPECT_EQ(one.at(10, 20), 0xFFFFFFFFu);
    EXPECT_EQ(one.at(13, 23), 0xFFFFFFFFu);
    EXPECT_EQ(one.at(14, 23), 0xFF00FF00u);
    std::filesystem::remove_all(work);
}
