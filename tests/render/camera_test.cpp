/*
 * Checks that the camera shows the same 16:9 piece of the world on any of the listed screen
 * shapes, and that points convert between screen pixels and world units both ways. Each test sizes
 * a camera first, since the viewport and both conversions follow from that size. Screen y grows
 * downwards and world y upwards, with the world's origin in the middle of the viewport.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

namespace gloop {
namespace {

struct Shape {
  int w, h;
  double halfWidth;
  Viewport view;
};

class CameraShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(CameraShapes, SixUnitsHighAndSixteenByNineWide) {
  Shape s = GetParam();
  Camera cam;
  cam.resize(s.w, s.h);
  // The table holds 16 / 3 rounded to 5.3333, hence the loose tolerance; the half height is exact.
  EXPECT_NEAR(cam.halfWidth(), s.halfWidth, 1e-3);
  EXPECT_EQ(cam.halfHeight(), 3.0);
  Viewport v = cam.viewport();
  EXPECT_EQ(v.x, s.view.x);
  EXPECT_EQ(v.y, s.view.y);
  EXPECT_EQ(v.w, s.view.w);
  EXPECT_EQ(v.h, s.view.h);
}

// The odd sizes pin the rounding: 600 * 16 / 9 = 1066.67 gives a width of 1067, and the bar of
// (1200 - 1067) / 2 = 66.5 is cut to 66.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraShapes,
    ::testing::Values(Shape{1280, 720, 5.3333, {0, 0, 1280, 720}},      // 16:9
                      Shape{1024, 768, 5.3333, {0, 96, 1024, 576}},     // 4:3 tablet: bars above and below
                      Shape{1200, 600, 5.3333, {66, 0, 1067, 600}},     // 2:1: bars at the sides
                      Shape{2340, 1080, 5.3333, {210, 0, 1920, 1080}},  // long phone: bars
                      Shape{900, 300, 5.3333, {183, 0, 533, 300}}));

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
  Camera cam;
  cam.resize(2340, 1080);
  // The viewport's corners are the world's corners.
  Vec2 topLeft = cam.screenToWorld({210, 0});
  EXPECT_NEAR(topLeft.x, -16.0 / 3, 1e-9);
  EXPECT_NEAR(topLeft.y, 3, 1e-9);
  Vec2 bottomRight = cam.screenToWorld({2130, 1080});
  EXPECT_NEAR(bottomRight.x, 16.0 / 3, 1e-9);
  EXPECT_NEAR(bottomRight.y, -3, 1e-9);
  // A point in a bar lies beyond the visible world.
  EXPECT_LT(cam.screenToWorld({10, 540}).x, -16.0 / 3);
  // The last two points lie beyond the half width of 5.333, so the round trip also shows that
  // neither conversion clamps.
  for (Vec2 w : {Vec2{0, 0}, Vec2{-5.5, 2.25}, Vec2{6.7, -1}}) {
    Vec2 back = cam.screenToWorld(cam.worldToScreen(w));
    EXPECT_NEAR(back.x, w.x, 1e-9);
    EXPECT_NEAR(back.y, w.y, 1e-9);
  }
}

TEST(Camera, ATabletSeesTheWholeSixteenByNineWorld) {
  Camera cam;
  cam.resize(1024, 768);
  Vec2 topLeft = cam.screenToWorld({0, 96});
  EXPECT_NEAR(topLeft.x, -16.0 / 3, 1e-9);
  EXPECT_NEAR(topLeft.y, 3, 1e-9);
  Vec2 next = cam.worldToScreen({3.58, -2.08});  // the Next button's place
  EXPECT_LT(next.x, 1024);
  // At 576 / 6 = 96 pixels per unit the point lands at y = 384 + 2.08 * 96 = 583.68, above the
  // lower bar that starts at 672.
  EXPECT_LT(next.y, 768 - 96);
  Vec2 back = cam.screenToWorld(next);
  EXPECT_NEAR(back.x, 3.58, 1e-9);
  EXPECT_NEAR(back.y, -2.08, 1e-9);
}

TEST(Camera, DegenerateSizeDoesNotDivideByZero) {
  Camera cam;
  cam.resize(0, 0);
  Vec2 w = cam.screenToWorld({0, 0});
  // Any finite point will do; a scale of zero would give infinity or NaN here.
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

}  // namespace
}  // namespace gloop
