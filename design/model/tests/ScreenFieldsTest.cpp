// Tests of the screen layer's numbers as stored text: each text reads as the language's
// conversion reads it, and writing the number read back writes nothing.
#include "design/model/ScreenFields.h"
#include "ModelFixture.h"
#include "platform/vb/VbError.h"

namespace kvdesigntest {

// The stored text has to survive a read and a write unchanged, so "007" must not turn into "7".
// 16777217 is 2^24 + 1, one more than a Single can hold exactly, and reads as 16777216.
TEST_F(ModelTest, StoredNumbersReadAsTheLanguageReadsThemAndWriteBackNothing) {
    const kvf::DevicePtr device = sampleDevice();
    struct Case {
        const char *text;
        vb::Single value;
    } cases[] = {
        {"11520", 11520},
        {"-360", -360},
        {"007", 7},
        {"0", 0},
        {"-0", 0},
        {"12.5", 12.5f},
        {" 42 ", 42},
        {"1e3", 1000},
        {"+5", 5},
        {"123456789012345", 123456789012345.0f},
        {"1234567890123456789", 1234567890123456789.0f},
        {"16777217", 16777216}, // the nearest Single
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        device->SetProperty(QString::fromLatin1(screenfields::kLeft), QLatin1String(c.text));
        const vb::Single read = screenfields::readSingle(*device, screenfields::kLeft);
        EXPECT_EQ(read, c.value);
        EXPECT_EQ(read, vb::CSng(vb::CDbl(QVariant(QLatin1String(c.text)))));
        // False means the number equals what the stored text already reads as, so the text is left
        // alone.
        EXPECT_FALSE(screenfields::writeSingle(*device, screenfields::kLeft, read));
        EXPECT_EQ(device->GetProperty(QString::fromLatin1(screenfields::kLeft)), QLatin1String(c.text));
        // The doubled value plus 1 differs from the value read in these cases, even for 0, which
        // gives 1, so a real change must be reported as written.
        EXPECT_TRUE(screenfields::writeSingle(*device, screenfields::kLeft, read * 2 + 1));
    }
}

TEST_F(ModelTest, StoredTextsThatAreNoNumbersAreErrorsAndAreWrittenOver) {
    const kvf::DevicePtr device = sampleDevice();
    for (const char *text : {"-", "12a", "1-2", "--1", "0x10"}) {
        SCOPED_TRACE(text);
        device->SetProperty(QString::fromLatin1(screenfields::kTop), QLatin1String(text));
        try {
            screenfields::readSingle(*device, screenfields::kTop);
            // Reached only when the read raised no error.
            ADD_FAILURE() << "read as a number";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), int(vb::Err::TypeMismatch));
        }
        // The old text cannot be read for a comparison, yet the write must not fail on it: it
        // counts as a change.
        EXPECT_TRUE(screenfields::writeSingle(*device, screenfields::kTop, 3));
        EXPECT_EQ(device->GetProperty(QString::fromLatin1(screenfields::kTop)), QStringLiteral("3"));
    }
}

} // namespace kvdesigntest
