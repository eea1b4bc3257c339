// ClipboardFormatsTest.cpp - registration of the three drag and drop formats.
#include "foundation/ClipboardFormats.h"

#include <gtest/gtest.h>

// The numbers are copied into locals before the second registration. Comparing the globals with
// themselves afterwards would pass whatever that call did.
TEST(ClipboardFormats, RegisteringTwiceGivesTheSameNumbers) {
    kv::RegisterClipboardFormats();
    const auto single = kv::intCFSingleDevice, multi = kv::intCFMultiDevice;
    const auto xfnet = kv::lngCFXfNet;
    EXPECT_NE(single, 0);
    EXPECT_NE(multi, 0);
    // 0xC000 is the lowest number Windows gives to a registered format.
    EXPECT_GE(xfnet, 0xC000);
    EXPECT_NE(single, multi);
    kv::RegisterClipboardFormats();
    EXPECT_EQ(kv::intCFSingleDevice, single);
    EXPECT_EQ(kv::intCFMultiDevice, multi);
    EXPECT_EQ(kv::lngCFXfNet, xfnet);
    // A lower-case spelling has to find the existing entry and not make a new one, while an empty
    // name is refused with 0.
    EXPECT_EQ(kv::RegisterClipboardFormat("kvxfnet"), xfnet); // names without regard to case
    EXPECT_EQ(kv::RegisterClipboardFormat(""), 0);
}

TEST(ClipboardFormats, MimeTypesAreStable) {
    kv::RegisterClipboardFormats();
    EXPECT_EQ(kv::ClipboardFormatMimeType(kv::intCFSingleDevice),
              "application/x-kavolent-kvxmd-single-device");
    EXPECT_EQ(kv::ClipboardFormatMimeType(kv::intCFMultiDevice), "application/x-kavolent-kvxmd-multi-device");
    EXPECT_EQ(kv::ClipboardFormatMimeType(kv::lngCFXfNet), "application/x-kavolent-kvxfnet");
    EXPECT_EQ(kv::ClipboardFormatFromMimeType("application/x-kavolent-kvxfnet"), kv::lngCFXfNet);
    // 0 means "no such format" in this direction. In the other direction an unknown number gives
    // an empty string.
    EXPECT_EQ(kv::ClipboardFormatFromMimeType("text/plain"), 0);
    EXPECT_EQ(kv::ClipboardFormatMimeType(12345), "");
}
