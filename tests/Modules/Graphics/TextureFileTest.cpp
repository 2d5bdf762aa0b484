#include "ImageFiles.h"

#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Threading/Manager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;
using namespace GraphicsTest;

namespace {

// The worker pool and the file service on loose files of the working directory.
class FileService : public ::testing::Test {
protected:
    void SetUp() override {
        Threading::Manager::create(0);
        FileIO::Manager::create(nullptr, 0, FileIO::Manager::LOAD_DIRECT_FIRST);
        FileIO::Manager::setHaltOnError(false);
    }
    void TearDown() override {
        FileIO::Manager::destroy();
        Threading::Manager::destroy();
    }

    static void write(const char* name, const Bytes& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    static void waitReady(const Texture& texture) {
        for (int i = 0; i < 5000 && !texture.isReady(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(texture.isReady());
    }
};

} // namespace

TEST_F(FileService, FileTexturesAreDecodedByTheirNamesEnding) {
    Bytes dds = makeDds32(2, 1, {0xFF112233u, 0x80445566u});
    write("graphics-file.DDS", dds);
    Bytes tga = makeTgaHeader(3, 1, 1, 8, true);
    tga.push_back(0x42);
    write("graphics-file.tga", tga);
    // The name decides, not the contents: a DDS image named .tga is read as a (broken) TGA.
    write("graphics-dds-named.tga", dds);

    Texture fromDds = Texture::create("graphics-file.DDS");
    Texture fromTga = Texture::create("graphics-file.tga");
    Texture misnamed = Texture::create("graphics-dds-named.tga");
    waitReady(fromDds);
    waitReady(fromTga);
    waitReady(misnamed);
    ASSERT_FALSE(fromDds.isError());
    EXPECT_EQ(fromDds.texels()[1], 0x80445566u);
    ASSERT_FALSE(fromTga.isError());
    EXPECT_EQ(fromTga.texels()[0], 0x42FFFFFFu);
    EXPECT_TRUE(misnamed.isError());
}

// A scripted run lets the loader drain and the decoder finish between frames: a texture whose file was asked
// for in one frame is ready at its first query in the next, whatever the threads' timing.
TEST_F(FileService, ArrivedFilesAreDecodedBetweenFrames) {
    write("graphics-between-a.dds",
          makeDds32(3, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u, 0xFF000006u}));
    write("graphics-between-b.dds", makeDds32(1, 1, {0xFF0000FFu}));
    for (int run = 0; run < 20; ++run) {
        Texture a = Texture::create("graphics-between-a.dds");
        Texture b = Texture::create("graphics-between-b.dds");
        Texture missing = Texture::create("graphics-between-missing.dds");
        FileIO::Manager::waitUntilIdle();
        Texture::finishPendingDecodes();
        ASSERT_TRUE(a.isReady()) << run;
        ASSERT_TRUE(b.isReady()) << run;
        ASSERT_TRUE(missing.isReady()) << run;
        EXPECT_TRUE(missing.isError());
        ASSERT_FALSE(a.isError());
        ASSERT_EQ(a.levelCount(), 2); // 4 x 2, then 2 x 1
        EXPECT_EQ(std::vector<std::uint32_t>(a.texels(), a.texels() + 4),
                  (std::vector<std::uint32_t>{0xFF000001u, 0xFF000002u, 0xFF000003u, 0}));
        // Each texel below is (a + b + c + d + 2) / 4 per channel; the padding counts as 0.
        EXPECT_EQ(std::vector<std::uint32_t>(a.texels(1), a.texels(1) + 2),
                  (std::vector<std::uint32_t>{0xFF000003u, 0x80000002u}));
        EXPECT_EQ(b.texels()[0], 0xFF0000FFu);
    }
}

TEST_F(FileService, ATextureDroppedWhileItsPictureIsBuiltIsFreedSafely) {
    write("graphics-dropped.dds", makeDds32(64, 64, std::vector<std::uint32_t>(64 * 64, 0xFF123456u)));
    for (int run = 0; run < 20; ++run) {
        Texture texture = Texture::create("graphics-dropped.dds");
        FileIO::Manager::waitUntilIdle();
        texture.isReady(); // hands the arrived file to the decoder
        texture.release();
    }
    Texture::finishPendingDecodes();
}

TEST_F(FileService, MissingFilesAndUnknownEndingsFailButBecomeReady) {
    Texture missing = Texture::create("graphics-no-such-file.dds");
    waitReady(missing);
    EXPECT_TRUE(missing.isError());
    Texture unknown = Texture::create("graphics-file.png");
    EXPECT_TRUE(unknown.isReady());
    EXPECT_TRUE(unknown.isError());
}
