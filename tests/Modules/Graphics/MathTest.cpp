/*
 * Checks the matrix conventions that sprite drawing rests on: the order in which transforms
 * combine, the inverse, and the agreement of the perspective camera with the flat screen matrix.
 */
#include <VuroZiv/Math/Matrix44.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace VuroZiv::Math;

namespace {
void expectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
} // namespace

TEST(Math, RotateAndTranslateMultiplyOnTheRight) {
    // translate(cx, cy) * rotateZ(90) * translate(-cx, -cy): a quarter turn about (50, 25),
    // counter-clockwise.
    Matrix34 m;
    // The call made last acts on a point first. (100, 25) moves to (50, 0), turns to (0, 50) and
    // moves back to (50, 75).
    m.translate(50.f, 25.f, 0.f);
    m.rotateZ(90.f);
    m.translate(-50.f, -25.f, 0.f);
    expectNear(m.transform({100.f, 25.f, 0.f}), {50.f, 75.f, 0.f});
    expectNear(m.transform({50.f, 25.f, 7.f}), {50.f, 25.f, 7.f});

    Matrix34 inverse;
    inverse.setInverse(m);
    expectNear((inverse * m).transform({3.f, -4.f, 5.f}), {3.f, -4.f, 5.f});
    expectNear(inverse.transform({50.f, 75.f, 0.f}), {100.f, 25.f, 0.f});
}

TEST(Math, SpriteCameraMapsThePlaneOntoLogicalPixels) {
    // perspective(60, 800, 600) x lookAt from d = H / (2 tan 30) above the screen centre: plane z = 0 is the
    // screen.
    const float d = 600.f / (2.f * std::tan(30.f * 0.017453292f));
    Matrix34 view;
    view.setLookAt({400.f, 300.f, d}, {400.f, 300.f, 0.f}, {0.f, 1.f, 0.f});
    Matrix44 projection;
    projection.setPerspective(60.f, 800.f, 600.f, 1.f, 10000.f);
    Matrix44 camera = projection * view;
    Matrix44 screen;
    screen.setScreen(800.f, 600.f);
    struct Case {
        float x, y; // screen pixels; the plane point is (x, 600 - y)
    };
    for (const Case& c : {Case{0.f, 0.f}, Case{800.f, 600.f}, Case{115.f, 100.f}, Case{400.f, 300.f}}) {
        float viaCamera[4];
        float viaScreen[4];
        // The camera's y axis points up while screen y grows downwards, hence 600 - y. Pixel (115,
        // 100) is plane point (115, 500); after the division by w both routes give about (-0.7125,
        // 0.6667).
        camera.transform(viaCamera, c.x, 600.f - c.y, 0.f);
        screen.transform(viaScreen, c.x, c.y, 0.f);
        EXPECT_NEAR(viaCamera[0] / viaCamera[3], viaScreen[0], 1e-5f);
        EXPECT_NEAR(viaCamera[1] / viaCamera[3], viaScreen[1], 1e-5f);
        float depth = viaCamera[2] / viaCamera[3];
        // Strictly between 0 and 1, so the near and far planes do not clip the sprite plane.
        EXPECT_GT(depth, 0.f);
        EXPECT_LT(depth, 1.f);
    }
}
