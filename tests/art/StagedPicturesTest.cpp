// Every picture the build staged for data0.dat exists and has the size the catalogue gives it.
#include "Catalogue.h"
#include "DdsFile.h"

#include <gtest/gtest.h>

using namespace VzArt;

TEST(StagedPictures, EveryPictureAtItsSize) {
    Catalogue catalogue = Catalogue::load(VZ_ART_DIR "/pictures.tsv", VZ_ART_DIR "/catalogue.tsv");
    for (const Picture& p : catalogue.pictures()) {
        Image image = decodeDds(readFile(std::string(VZ_IMAGE_DIR) + "/" + p.path));
        EXPECT_EQ(image.width, p.width) << p.path;
        EXPECT_EQ(image.height, p.height) << p.path;
    }
}
