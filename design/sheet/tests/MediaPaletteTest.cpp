// MediaPaletteTest.cpp - the media palette settings (defaults, registry, old settings
// file values, restyling the open designs) and the media types and codes.
#include "design/model/cMediaPalette.h"
#include "design/model/modMedia.h"
#include "design/sheet/tests/MediaFixture.h"
#include "foundation/RegistrySettings.h"
#include "platform/win/Profile.h"

namespace kvsheettest {
namespace {

// Adds access to the two places the palette restores from: the old settings file and the registry
// section "Media".
class MediaPaletteTest : public MediaTest {
protected:
    // KVDESIGN.INI of the run folder, as the settings read it.
    void writeIni(const char *key, const QString &value) {
        // The settings are pointed at a file inside the run folder, so writing here leaves any
        // real settings file alone.
        kv::settings().settingsFile = run.path(QStringLiteral("install/KVDESIGN.INI"));
        win::WritePrivateProfileString(QStringLiteral("Media Information"), QLatin1String(key), value,
                                       kv::settings().settingsFile);
    }
    static QString stored(const QString &key) {
        // The fallback text tells a key that was not written from one that holds a value.
        return kv::ReadSetting(QStringLiteral("Media"), key, QStringLiteral("(none)"));
    }
};

TEST_F(MediaPaletteTest, DefaultsByMediaType) {
    const struct {
        int type;
        vb::Long color;
        int style;
    } cases[] = {
        {0, 16711680, 16},  {1, 32768, 16},     {2, 255, 16},       {3, 128, 16},   {4, 16711935, 1},
        {5, 16711935, 4},   {6, 32768, 16},     {7, 32768, 2},      {8, 32768, 3},  {9, 0, 16},
        {10, 0, 1},         {11, 65280, 16},    {12, 65280, 1},     {13, 255, 2},   {14, 128, 4},
        {15, 16711935, 16}, {16, 128, 16},      {17, 32768, 16},    {18, 32768, 2}, {19, 8421504, 16},
        {20, 16711935, 2},  {21, 16711680, 16}, {40, 16711680, 16},
    };
    cMediaPalette palette;
    // The count sizes the table, so it comes before the defaults are filled in. A count of 41
    // makes 40 the last type.
    palette.setMediaCount(41);
    palette.ResetDefaults();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(palette.lngLineColor(vb::Integer(c.type)), c.color);
        EXPECT_EQ(palette.intLineStyle(vb::Integer(c.type)), c.style);
    }
    EXPECT_EQ(palette.lngHighlightColor, 0xFFFF00);
}

TEST_F(MediaPaletteTest, AFirstStartWritesTheDefaultsAndConverted) {
    cMediaPalette palette;
    palette.setMediaCount(22);
    // With nothing stored yet, Restore both fills the palette and writes it back. No Save is
    // called here.
    palette.Restore();
    EXPECT_EQ(palette.lngLineColor(3), 128);
    EXPECT_EQ(palette.lngHighlightColor, 0xFFFF00);
    EXPECT_EQ(stored(QStringLiteral("Converted")), QStringLiteral("Yes"));
    EXPECT_EQ(stored(QStringLiteral("Color3")), QStringLiteral("128"));
    // Type 21 is the last of 22, so this shows that the writing runs to the end of the table.
    EXPECT_EQ(stored(QStringLiteral("Style21")), QStringLiteral("16"));
    EXPECT_EQ(stored(QStringLiteral("Highlight")), QString::number(0xFFFF00));
}

TEST_F(MediaPaletteTest, OldSettingsFileStylesAreConvertedOnce) {
    const struct {
        const char *old;
        // The old numbering counts from 1 and the new one from 0, so "3" becomes 2 and "2" becomes
        // 1. "1" becomes 16 rather than 0. Numbers too large for the old list end at 5, while
        // "1e999", beyond any double, gives 0 just as "0" does.
        int code;
    } cases[] = {{"3", 2}, {"9", 5}, {"1", 16}, {"0", 0}, {"2", 1}, {"99999999999999", 5}, {"1e999", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.old);
        // "No" sends Restore to the settings file again. The case before has left "Yes" behind,
        // which would skip the conversion.
        kv::SaveSettingValue(QStringLiteral("Media"), QStringLiteral("Converted"), QStringLiteral("No"));
        writeIni("Media Color 0", QStringLiteral("4210752"));
        writeIni("Media Style 0", QLatin1String(c.old));
        cMediaPalette palette;
        palette.setMediaCount(5);
        palette.Restore();
        EXPECT_EQ(palette.intLineStyle(0), c.code);
        EXPECT_EQ(palette.lngLineColor(0), 4210752);
        EXPECT_EQ(palette.intLineStyle(1), 16); // the first "n/a" ends the conversion
        EXPECT_EQ(stored(QStringLiteral("Converted")), QStringLiteral("Yes"));
        EXPECT_EQ(stored(QStringLiteral("Style0")), QString::number(c.code));
    }
}

TEST_F(MediaPaletteTest, RegistryValuesSurviveARestart) {
    {
        cMediaPalette palette;
        palette.setMediaCount(4);
        palette.Restore();
        palette.setLngLineColor(2, 4227327);
        palette.setIntLineStyle(2, 12);
        palette.lngHighlightColor = 255;
        // Saved explicitly before the block ends, so the second palette can take the values from
        // the registry alone.
        palette.Save();
    }
    cMediaPalette again;
    again.setMediaCount(4);
    again.Restore();
    EXPECT_EQ(again.lngLineColor(2), 4227327);
    EXPECT_EQ(again.intLineStyle(2), 12);
    EXPECT_EQ(again.lngHighlightColor, 255);
}

TEST_F(MediaPaletteTest, StoredValuesOutOfRangeKeepTheDefault) {
    const struct {
        const char *key;
        const char *value;
        int type;
        bool style;
        // Styles run from 0 to 19, so 20 and -1 are refused, and 70000 does not fit a 16-bit
        // Integer. 99999999999 does not fit 32 bits, so the colour keeps its default 32768.
        // 4294967295 does fit as an unsigned number and is taken over as the same bits: 4294967295
        // - 4294967296 = -1.
        vb::Long kept;
    } cases[] = {
        {"Style1", "20", 1, true, 16},        {"Style1", "-1", 1, true, 16},
        {"Style1", "70000", 1, true, 16},     {"Color1", "99999999999", 1, false, 32768},
        {"Color1", "green", 1, false, 32768}, {"Color1", "4294967295", 1, false, -1},
    };
    // Marked as converted, so that Restore reads the values below instead of the old settings
    // file.
    kv::SaveSettingValue(QStringLiteral("Media"), QStringLiteral("Converted"), QStringLiteral("Yes"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        kv::SaveSettingValue(QStringLiteral("Media"), QLatin1String(c.key), QLatin1String(c.value));
        cMediaPalette palette;
        palette.setMediaCount(3);
        palette.Restore();
        EXPECT_EQ(c.style ? palette.intLineStyle(vb::Integer(c.type))
                          : palette.lngLineColor(vb::Integer(c.type)),
                  c.kept);
        // Overwritten after each case, so that a refused value is not still there when the next
        // key is tested.
        kv::SaveSettingValue(QStringLiteral("Media"), QLatin1String(c.key), QString());
    }
}

TEST_F(MediaPaletteTest, ATypeOutsideTheTableIsRefused) {
    cMediaPalette palette;
    palette.setMediaCount(3);
    // With a count of 3 the types are 0 to 2, so the count itself is already outside.
    EXPECT_EQ(errorOf([&] { palette.intLineStyle(3); }), vb::Err::Subscript);
    EXPECT_EQ(errorOf([&] { palette.setLngLineColor(-1, 0); }), vb::Err::Subscript);
    // A count that grows keeps the values held.
    palette.setLngLineColor(1, 77);
    palette.setMediaCount(6);
    EXPECT_EQ(palette.lngLineColor(1), 77);
}

TEST_F(MediaPaletteTest, OpenDesignsAreRestyledOnlyOnceRegistered) {
    cMediaSegment *s = connect(*device(1000, 1000), *device(5000, 1000));
    cMediaSegment *other = connect(*device(1000, 3000), *device(5000, 3000));
    // Both segments were drawn as type 2 with colour 255. Changing the type on the framework media
    // does not redraw this one, so its colour still reads 255 at the end.
    other->Parent->kfwMedia()->setMediaTypeIndex(3);
    model.MediaPalette.setLngLineColor(2, 4227327);
    EXPECT_EQ(s->LineColor(), 255);
    model.MediaPalette.setRegistered(true);
    // The same type is set again to a different colour, since the change made before registering
    // reached the palette but not the drawing.
    model.MediaPalette.setLngLineColor(2, 65280);
    model.MediaPalette.setIntLineStyle(2, 7);
    EXPECT_EQ(s->LineColor(), 65280);
    EXPECT_EQ(s->LineStyle(), 7);
    // Checked on the line control too, because the segment could report a colour that its lines do
    // not show.
    EXPECT_EQ(controls::toVbColor(s->LineSegs.Item(1)->firstLine()->BorderColor()), 65280);
    EXPECT_EQ(other->LineColor(), 255); // another type
    model.MediaPalette.setRegistered(false);
}

TEST_F(MediaPaletteTest, MediaCodesAndTheCurrentMedia) {
    // A code holds the type in the thousands and the subtype in the rest: 3002 = 3 * 1000 + 2.
    EXPECT_EQ(modMedia::MediaTypeOf(3002), 3);
    EXPECT_EQ(modMedia::MediaSubtypeOf(3002), 2);
    EXPECT_EQ(modMedia::MediaNameOf(3002), modMedia::GetMediaName(3, 2));
    EXPECT_EQ(modMedia::MediaShortNameOf(3002), kvcomm::KVGetMediaShortName(3, 2));
    EXPECT_FALSE(modMedia::GetMediaName(3, 2).isEmpty());

    modMedia media(shell);
    // Asking for a subtype before the media counts were read is an invalid call. Once
    // GetMediaCount has run, a type out of range gives a subscript error instead, so the order of
    // these lines matters.
    EXPECT_EQ(errorOf([&] { media.CurrentSubtype(0); }), vb::Err::InvalidCall);
    // -1 asks for the number of types, and a type index asks for the number of its subtypes.
    EXPECT_EQ(media.GetMediaCount(-1), kvcomm::KVMediaTypeCount());
    EXPECT_EQ(media.GetMediaCount(2), kvcomm::KVMediaSubtypeCount(2));
    EXPECT_EQ(errorOf([&] { media.CurrentSubtype(media.GetMediaCount(-1)); }), vb::Err::Subscript);
    EXPECT_EQ(errorOf([&] { media.SetCurrentSubtype(-1, 0); }), vb::Err::Subscript);
    media.SetCurrentSubtype(2, 3);
    EXPECT_EQ(media.CurrentSubtype(2), 3);
    // The choice is written through to the settings at once, as is the active type below.
    EXPECT_EQ(kv::settings().mediaSubtypes[2], 3);
    shell.calls.clear();
    media.SetCurrentMedia(2);
    EXPECT_EQ(media.GetCurrentMedia(), 2);
    EXPECT_EQ(kv::settings().activeMediaType, 2);
    // The whole list is compared, so exactly one call is expected. Its names come from subtype 3,
    // chosen for type 2 above. Both names go into one arg call, so a percent sign in the first
    // cannot be taken for a place marker.
    EXPECT_EQ(shell.calls,
              QStringList{QStringLiteral("ShowCurrentMedia: %1, %2")
                              .arg(modMedia::GetMediaShortName(2, 3), modMedia::GetMediaName(2, 3))});
}

} // namespace
} // namespace kvsheettest
