// SPDX-License-Identifier: MIT
#include "platform/net/ImageDecode.h"
#include "platform/net/ImageEncode.h"
#include "support/ResultAssert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Png(int w, int h, int channels, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out = eng::EncodePng(w, h, channels, pixels);
    EXPECT_FALSE(out.empty());
    return out;
}

std::vector<uint8_t> SolidJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {r, g, b});
    std::vector<uint8_t> out = eng::EncodeJpeg(w, h, 3, pixels, 95);
    EXPECT_FALSE(out.empty());
    return out;
}

TEST(ImageDecode, APngKeepsEveryPixelInRowOrderWithItsAlpha) {
    // 3x2: top row red, green, blue; bottom row half-transparent white, black, clear.
    std::vector<uint8_t> pixels = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                   255, 255, 255, 128, 0, 0,   0, 255, 0, 0, 0,   0};
    auto image = eng::DecodeImage(Png(3, 2, 4, pixels));
    ASSERT_TRUE(testsupport::Succeeded(image));
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, pixels);
}

TEST(ImageDecode, PicturesWithoutAlphaComeBackOpaque) {
    std::vector<uint8_t> rgb = {10, 20, 30, 40, 50, 60};
    auto image = eng::DecodeImage(Png(2, 1, 3, rgb));
    ASSERT_TRUE(testsupport::Succeeded(image));
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST(ImageDecode, AJpegDecodesToItsSizeAndColour) {
    auto image = eng::DecodeImage(SolidJpeg(16, 8, 200, 40, 90));
    ASSERT_TRUE(testsupport::Succeeded(image));
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    ASSERT_EQ(image->pixels.size(), 16u * 8u * 4u);
    for (size_t i = 0; i < image->pixels.size(); i += 4) {
        // Lossy, so near the colour rather than on it.
        EXPECT_NEAR(image->pixels[i], 200, 6);
        EXPECT_NEAR(image->pixels[i + 1], 40, 6);
        EXPECT_NEAR(image->pixels[i + 2], 90, 6);
        EXPECT_EQ(image->pixels[i + 3], 255);
    }
}

// The PNG with its header's width and height replaced and the header's CRC recomputed.
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    uint32_t crc = 0xFFFFFFFFu; // CRC-32 over the chunk type and data (bytes 12 to 28)
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

TEST(ImageDecode, BadDataIsRefusedWithAReason) {
    auto png = Png(4, 4, 3, std::vector<uint8_t>(48, 7));
    auto jpeg = SolidJpeg(32, 32, 1, 2, 3);
    // A whole 1x1 BMP: file header, info header, one pixel padded to four bytes.
    std::vector<uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0, 0, 0, 0,
                                0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 9,  9, 9, 0};
    std::string text = "<html>Not Found</html>";

    std::vector<uint8_t> pngGarbage(png.begin(), png.begin() + 8);
    pngGarbage.insert(pngGarbage.end(), 64, 0xAB);
    std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> jpegHeaderOnly(jpeg.begin(), jpeg.begin() + 4);
    // PNGs whose headers claim 100000 x 4 pixels and 8192 x 4096 pixels (each side within the limit, but
    // 32 M pixels in all), with the header's checksum made to match.
    std::vector<uint8_t> hugePng = WithSize(png, 100000, 4);
    std::vector<uint8_t> manyPixelsPng = WithSize(png, 8192, 4096);
    // stb_image 2.27 wrote out of bounds on this one: a Huffman table whose code counts add up to far
    // more than 256 symbols, in a file of 108 bytes.
    std::vector<uint8_t> oversizedHuffman = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    oversizedHuffman.insert(oversizedHuffman.end(), 16, 0xFF);
    oversizedHuffman.resize(108, 0x00);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), "not a JPEG or PNG"},
        {"bmp", bmp, "not a JPEG or PNG"},
        {"png signature then garbage", pngGarbage, "corrupt PNG"},
        {"truncated png", truncatedPng, "corrupt PNG"},
        {"jpeg header only", jpegHeaderOnly, "corrupt JPEG"},
        {"huge png", hugePng, "larger than the 8192 pixel limit"},
        {"png of too many pixels", manyPixelsPng, "more than the limit of 16777216 pixels"},
        {"oversized huffman table", oversizedHuffman, "corrupt JPEG"},
    };
    for (const auto& c : cases) {
        const std::string error = testsupport::ErrorOf(eng::DecodeImage(c.bytes));
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
