/*
 * Checks how floats are packed into 16-bit and 8-bit values and how a colour becomes hex text.
 * Shorts are multiplied by a scale first and run as a table of cases; bytes and colours are
 * checked directly. Out-of-range input ends at the nearest limit and does not wrap around.
 */
#include "core/NetPacking.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/GeneralUtils.h"

namespace {

using core::NetPacking;

struct ShortCase {
  float value;
  float scale;
  int16_t packed;
};

class ShortPacking : public testing::TestWithParam<ShortCase> {};

TEST_P(ShortPacking, ClampsAndTruncates) {
  EXPECT_EQ(NetPacking::ToShort(GetParam().value, GetParam().scale), GetParam().packed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortPacking,
                         testing::Values(ShortCase{12.345f, 100, 1234},    // truncated, not rounded
                                         ShortCase{-12.349f, 100, -1234},  // towards zero
                                         ShortCase{400.0f, 100, 32767},    // beyond the map cube
                                         ShortCase{-400.0f, 100, -32768}, ShortCase{359.9f, 10, 3599},
                                         ShortCase{0.999f, 1, 0},
                                         ShortCase{std::numeric_limits<float>::quiet_NaN(), 100, 0}));

TEST(NetPacking, PositionBeyondTheCubeArrivesAtItsEdge) {
  // 400 * 100 = 40000 does not fit in 16 bits, so 32767 is sent, and dividing by 100 gives 327.67.
  const int16_t packed = NetPacking::ToShort(400.0f, NetPacking::POSITION_SCALE);
  EXPECT_FLOAT_EQ(NetPacking::FromShort(packed, NetPacking::POSITION_SCALE), 327.67f);
}

TEST(NetPacking, BytesClampToTheirRange) {
  EXPECT_EQ(NetPacking::ToByte(300), 255);
  EXPECT_EQ(NetPacking::ToByte(-5), 0);
  EXPECT_EQ(NetPacking::ToByte(17), 17);
  EXPECT_EQ(NetPacking::ToByte(254.9f), 254);
  EXPECT_EQ(NetPacking::ToByte(-0.5f), 0);
}

TEST(GeneralUtils, ColorToHexWritesRedGreenBlueWithoutAlpha) {
  EXPECT_EQ(core::GeneralUtils::ColorToHex(engine::Color(1, 0, 0, 1)), "FF0000");
  EXPECT_EQ(core::GeneralUtils::ColorToHex(engine::Color(0, 0.5f, 1, 0.2f)), "0080FF");
  // Channels are clamped, then rounded, unlike ToByte: 0.0625 * 255 = 15.94 becomes 16, hex 10,
  // where truncation would give 0F.
  EXPECT_EQ(core::GeneralUtils::ColorToHex(engine::Color(2, -1, 0.0625f, 1)), "FF0010");
}

}  // namespace
