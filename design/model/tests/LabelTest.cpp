// Tests of the label (cLabel): its serial string on an item at each zoom, the nine
// places around an item and around a media handle, font sizes only while the owner
// allows them, zoom, broken texts, copies, free texts on their drawing record, and the
// fonts that labels in equal fonts share.
#include "LabelFixture.h"
#include "design/model/LabelSerial.h"
#include "design/model/SharedFonts.h"
#include "foundation/modResource.h"
#include "platform/controls/Colors.h"

#include <optional>

namespace kvdesigntest {

namespace {
// Reads as position, colon, content template, then the font in brackets: here place 6 below the
// item, field 0 as text, Arial 8 bold, no gap, back colour 16777215 (white) and text colour 0
// (black).
const QString kExample = QStringLiteral("6:<0>[Arial; S=8 BOLD CENTER D=0 B=16777215 F=0]");
}

// The text holds the unzoomed size, so S=8 gives a font of 16 points at zoom 2 while the string
// read back still says 8.
TEST_F(LabelTest, TheBoldCentredExampleRoundTripsAndZoomTwoShowsSixteen) {
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        // Set before the item is made, so that the label is loaded at this zoom instead of being
        // rescaled afterwards.
        window.zoom = zoom;
        auto item = newDevice();
        item->AddLabelFromSerialString(kExample);
        cLabel &label = labelOf(*item);
        // A new label takes its size from the text although the owner does not allow changes; the
        // limit holds for labels that already exist.
        EXPECT_FALSE(item->FontSizeChangeEnabled);
        EXPECT_EQ(label.FontSize(), 8 * zoom);
        EXPECT_EQ(label.labelControl()->Font().pointSizeF(), 8 * zoom);
        EXPECT_EQ(label.SerialString(), kExample);
        EXPECT_EQ(label.Caption(), QStringLiteral("CRV-H812 hub"));
        EXPECT_TRUE(label.labelControl()->Font().bold());
        EXPECT_EQ(label.labelControl()->BackColor(), QColor(Qt::white));
        EXPECT_EQ(label.labelControl()->Tag(), item->ID);
    }
}

TEST_F(LabelTest, AZoomChangeScalesTheFontAndKeepsTheUnzoomedSize) {
    auto item = newDevice();
    item->AddLabelFromSerialString(kExample);
    cLabel &label = labelOf(*item);
    const double width = label.Width();
    item->setZoomFactor(2);
    EXPECT_EQ(label.zoomFactor(), 2);
    EXPECT_EQ(label.labelControl()->Font().pointSizeF(), 16);
    // A loose bound, because the width of a text need not grow exactly in step with its point
    // size.
    EXPECT_GT(label.Width(), width * 1.5);
    EXPECT_EQ(label.SerialString(), kExample);
    item->setZoomFactor(0.4f);
    // The new zoom is applied to the unzoomed size, 8 * 0.4 = 3.2, and not to the 16 points shown
    // before. 3.2 has no exact binary form, hence the float comparison.
    EXPECT_FLOAT_EQ(label.FontSize(), 3.2f);
    EXPECT_EQ(label.SerialString(), kExample);
    // The dialogs' copies write unzoomed sizes through their scale.
    label.setSerialScale(0.5f);
    // 8 * 0.5 = 4. The serial scale alone decides the written size; the zoom, still 0.4, has no
    // part in it. The blanks around the value make sure that the whole number is matched.
    EXPECT_TRUE(label.SerialString().contains(QStringLiteral(" S=4 ")));
}

// A 480 x 480 item at (1000, 1000), a label of 300 x 200 with a gap of 2 pixels (30 twips).
TEST_F(LabelTest, NinePlacesAroundAnItemWithTheGap) {
    auto item = newDevice();
    item->Move({1000, 1000, 480, 480});
    item->AddLabelFromSerialString(QStringLiteral("-1:<0>[Arial; S=8 CENTER D=2 B=0 F=0]"));
    cLabel &label = labelOf(*item);
    // With automatic sizing left on, the caption and font would decide the size and the 300 x 200
    // below would not hold.
    label.labelControl()->setAutoSize(false);
    label.labelControl()->Move(5, 5, 300, 200);
    // Place 0 is the centre; 1 to 8 run clockwise from the upper left corner. Left of the item is
    // 1000 - 300 - 30 = 670, centred is 1000 + (480 - 300) / 2 = 1090, right is 1000 + 480 + 30 =
    // 1510. Vertically the same sums give 770, 1140 and 1510. Place -1 leaves the label where it
    // was moved, so it must come first in the table.
    struct Case {
        vb::Integer position;
        double left, top;
    } cases[] = {{-1, 5, 5},      {0, 1090, 1140}, {1, 670, 770},   {2, 1090, 770}, {3, 1510, 770},
                 {4, 1510, 1140}, {5, 1510, 1510}, {6, 1090, 1510}, {7, 670, 1510}, {8, 670, 1140}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // Setting the place moves the label at once; no further call is needed before the checks.
        label.setPosition(c.position);
        EXPECT_EQ(label.Left(), c.left);
        EXPECT_EQ(label.Top(), c.top);
    }
    // The label follows its item.
    item->Move({2000, 1000});
    // The last place set was 8, left of the item: 2000 - 300 - 30 = 1670.
    EXPECT_EQ(label.Left(), 1670);
}

// Around the 90-twip square on the handle point (3000, 2000), with no gap.
TEST_F(LabelTest, MediaLabelsGatherAroundTheHandleSquare) {
    fakes::FakeLabelledSegment segment(catalogue, window);
    segment.handleX = 3000;
    segment.handleY = 2000;
    // The text asks for a gap of 5 pixels, which would be 75 twips, but the places below show that
    // a media label does not use it.
    segment.AddLabelFromSerialString(QStringLiteral("0:Uplink[Arial; S=8 CENTER D=5 B=0 F=0]"));
    ASSERT_EQ(segment.Labels.Count(), 1);
    auto &label = static_cast<cLabel &>(*segment.Labels.Item(1));
    // The prefix sets the tag of a media label apart from that of an item's label, which is the
    // bare ID of the item.
    EXPECT_EQ(label.labelControl()->Tag(), QStringLiteral("Media") + label.ID());
    label.labelControl()->setAutoSize(false);
    label.labelControl()->Move(0, 0, 300, 200);
    // The square reaches 45 twips to each side of the handle. Place 1 is therefore at 3000 - 45 -
    // 300 = 2655 and 2000 - 45 - 200 = 1755, place 5 at 3045 and 2045, and place 0 is centred on
    // the point itself.
    struct Case {
        vb::Integer position;
        double left, top;
    } cases[] = {{0, 2850, 1900}, {1, 2655, 1755}, {2, 2850, 1755}, {3, 3045, 1755}, {4, 3045, 1900},
                 {5, 3045, 2045}, {6, 2850, 2045}, {7, 2655, 2045}, {8, 2655, 1900}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        label.setPosition(c.position);
        EXPECT_EQ(label.Left(), c.left);
        EXPECT_EQ(label.Top(), c.top);
    }
    label.setPosition(0);
    EXPECT_EQ(label.Left() + label.Width() / 2, 3000);
    EXPECT_EQ(label.Top() + label.Height() / 2, 2000);
}

TEST_F(LabelTest, FontSizesChangeOnlyWhileTheOwnerAllowsThem) {
    auto item = newDevice();
    item->AddLabelFromSerialString(kExample);
    cLabel &label = labelOf(*item);
    // The size in the text is passed over without an error, and the rest of the text is still
    // read.
    label.setSerialString(QStringLiteral("6:<0>[Arial; S=20 BOLD CENTER D=0 B=16777215 F=0]"));
    EXPECT_EQ(label.FontSize(), 8);
    item->FontSizeChangeEnabled = true;
    label.setSerialString(QStringLiteral("6:<0>[Arial; S=20 BOLD CENTER D=0 B=16777215 F=0]"));
    EXPECT_EQ(label.FontSize(), 20);

    // A label without owner (a dialog's copy) takes any size.
    cLabel copy(catalogue);
    copy.setMama(*window.newImage(), window, 0);
    copy.setFontSize(14);
    EXPECT_EQ(copy.FontSize(), 14);
    EXPECT_EQ(copy.labelControl()->Font().pointSizeF(), 14);
    // Without an owner there is no value to read, so field 1 shows its name in square brackets.
    // Number 55 marks free text and shows nothing.
    copy.setContentString(QStringLiteral("<55>at <1>"));
    EXPECT_EQ(copy.Caption(), QStringLiteral("at [Product Name]"));
    // A size of zero raises an error before anything is changed, so the 14 points stay.
    EXPECT_EQ(errorOf([&] { copy.setFontSize(0); }), vb::Err::InvalidPropertyValue);
    EXPECT_EQ(copy.FontSize(), 14);
}

// Each text starts from the example on its label.
TEST_F(LabelTest, BrokenTextsKeepWhatWasSetBeforeTheBreak) {
    // The placeholder takes the position as it was written: 1e999 is reported in that form, not as
    // a converted number.
    const QString badPosition = QStringLiteral("Invalid position index (%1). Valid range is -1 to 8.");
    // The rows pin the order in which a text is applied: content first, then font and colours, the
    // position last. A missing closing bracket therefore leaves the new content with the old font,
    // and a bad position leaves everything new except the position.
    struct Case {
        const char *text;
        // 0 means that nothing is raised. That is not the same as success: a text without a colon
        // changes nothing and raises nothing.
        int error;
        QString description;  // of the error
        const char *content;  // after the text
        bool bold;            // still bold
        vb::Integer position; // after the text
        // A colour of 4294967296, which is 2 to the power of 32, does not fit a Long, so that row
        // keeps the white of the example.
        vb::Long back;        // back colour after the text
        // Null means that the row makes no claim about the log.
        const char *logged;
    } cases[] = {
        {"0", 0, {}, "<0>", true, 6, 16777215, nullptr},
        {"no colon", 0, {}, "<0>", true, 6, 16777215, "missing colon: no colon"},
        {"2:<1>Arial; S=8", 5, {}, "<0>", true, 6, 16777215, "missing open bracket"},
        {"2:<1>[Arial; S=8", 5, {}, "<1>", true, 6, 16777215, "missing close bracket: 2:<1>[Arial; S=8"},
        {"2:<1>[Arial S=8]", 5, {}, "<1>", true, 6, 16777215, "cannot find font name: Arial S=8"},
        {"9:<1>[Arial; S=8 CENTER D=0 B=0 F=0]", 5, badPosition.arg(9), "<1>", false, 6, 0, nullptr},
        {"-2:<1>[Arial; S=8 CENTER D=0 B=0 F=0]", 5, badPosition.arg(-2), "<1>", false, 6, 0, nullptr},
        {"1e999:<1>[Arial; S=8 CENTER D=0 B=0 F=0]", 5, badPosition.arg("1e999"), "<1>", false, 6, 0,
         nullptr},
        {"2:<1>[Arial; S=0 CENTER D=0 B=4294967296 F=0]",
         0,
         {},
         "<1>",
         false,
         2,
         16777215,
         "font size out of range"},
        {"3:<1>[Arial; S=1e12 BOLD D=0 B=255 F=0]", 0, {}, "<1>", true, 3, 255, "font size out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Two rows expect the same message, so a line left from an earlier row could hide a
        // missing one.
        log.clear();
        kv::resetLogMemory();
        auto item = newDevice();
        // With size changes allowed, a size that stays at 8 is due to the text and not to the
        // owner's limit.
        item->FontSizeChangeEnabled = true;
        item->AddLabelFromSerialString(kExample);
        cLabel &label = labelOf(*item);
        QString description;
        EXPECT_EQ(errorOf([&] { label.setSerialString(QLatin1String(c.text)); }, &description), c.error);
        if (!c.description.isEmpty()) {
            EXPECT_EQ(description, c.description);
        }
        EXPECT_EQ(label.ContentString(), QLatin1String(c.content));
        EXPECT_EQ(label.FontBold(), c.bold);
        EXPECT_EQ(label.Position(), c.position);
        EXPECT_EQ(label.BackColor(), c.back);
        EXPECT_EQ(label.FontSize(), 8); // no text here gives a size that can be taken
        if (c.logged) {
            EXPECT_TRUE(logged(QLatin1String(c.logged)));
        }
    }
    auto item = newDevice();
    item->AddLabelFromSerialString(kExample);
    QString description;
    // Set directly, a bad position raises the message of resource 2123 and not the wording used
    // for serial strings.
    EXPECT_EQ(errorOf([&] { labelOf(*item).setPosition(-2); }, &description), vb::Err::InvalidCall);
    EXPECT_EQ(description, kv::GetResString(2123, {-2}));
}

TEST_F(LabelTest, AFontThatIsNotInstalledKeepsItsNameAndShowsInAFallback) {
    auto item = newDevice();
    item->FontSizeChangeEnabled = true;
    const QString text = QStringLiteral("2:<0>[No Such Family 9; S=10 CENTER D=0 B=0 F=0]");
    item->AddLabelFromSerialString(text);
    cLabel &label = labelOf(*item);
    // The label keeps the name asked for, not that of the substitute, so saving the design where
    // the font is missing does not lose it.
    EXPECT_EQ(label.FontName(), QStringLiteral("No Such Family 9"));
    EXPECT_EQ(label.SerialString(), text);
    EXPECT_EQ(label.FontSize(), 10);
    EXPECT_GT(label.Height(), 0);
    EXPECT_GT(label.Width(), 0);
}

TEST_F(LabelTest, ACopyTakesEveryAttributeOfItsSource) {
    auto item = newDevice();
    item->FontSizeChangeEnabled = true;
    // Differs from the example in place, content, font, size, style, gap and both colours, so an
    // attribute that is not copied shows up in the string.
    const QString text =
        QStringLiteral("4:<1>%N<3>[Courier New; S=11 ITALIC BORDER OPAQUE RIGHT D=3 B=255 F=65280]");
    item->AddLabelFromSerialString(text);
    auto other = newDevice();
    // Both owners allow size changes, so the limit on sizes has no part in this test.
    other->FontSizeChangeEnabled = true;
    other->AddLabel(labelOf(*item));
    EXPECT_EQ(labelOf(*other).SerialString(), text);
    EXPECT_EQ(labelOf(*other).Caption(), QStringLiteral("StackHub 12\r\nCRV-H812"));
    // Colours are stored with red in the lowest byte; 65280 is 0xFF00, pure green.
    EXPECT_EQ(labelOf(*other).labelControl()->ForeColor(), controls::fromVbColor(65280));
}

TEST_F(LabelTest, AFreeTextKeepsItselfOnADrawingRecord) {
    cScreenObject item(context);
    item.setParent(&window);
    // Choosing the text kind gives the item its label, which is then the item's own object and not
    // an entry in its list of labels.
    item.setIntType(sotText);
    auto &text = static_cast<cLabel &>(*item.objActual());
    ASSERT_EQ(item.Control(), text.Control());
    EXPECT_EQ(item.ID, text.Control()->Key());
    EXPECT_EQ(text.Control()->Tag(), item.ID);
    // There is no record before the first save, so a move is only logged.
    text.notify_position();
    EXPECT_TRUE(logged(QStringLiteral("cLabel notify_position: no foreignobject to serialize...")));

    text.labelControl()->setWordWrap(true); // as the sheet window makes free texts
    text.labelControl()->setCaption(QStringLiteral("Server room"));
    text.setForeColor(255);
    text.setBackColor(65535);
    text.setBackStyle(1);
    text.setBorderStyle(1);
    text.setFontName(QStringLiteral("Courier New"));
    text.setFontBold(true);
    item.setFontSize(12);
    text.setAlignment(1);
    text.labelControl()->Move(1000, 500, 1500, 300);
    // The zoom changes after the size is set, which shows that the record gets the unzoomed 12 and
    // not 24.
    text.setZoomFactor(2);
    text.Save();
    ASSERT_NE(text.KFWDevice(), nullptr);
    const kvf::ForeignObjectPtr record = text.KFWDevice();
    // The record holds each value as text. UseFill comes from the back style, Outline from the
    // border style, and LineColor and FillColor from the text and back colours.
    struct Field {
        const char *name, *value;
    } fields[] = {{"Caption", "Server room"}, {"Type", "-2"},         {"LineColor", "255"},
                  {"FillColor", "65535"},     {"UseFill", "True"},    {"FontName", "Courier New"},
                  {"FontBold", "True"},       {"FontSize", "12"},     {"FontItalic", "False"},
                  {"FontUnderline", "False"}, {"TextAlignment", "1"}, {"Outline", "True"},
                  {"Left", "1000"},           {"Top", "500"},         {"Width", "1500"},
                  {"CollectionKey", "1"}};
    for (const Field &f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(record->GetProperty(QLatin1String(f.name)), QLatin1String(f.value));
    }

    // Read back into a new free text, which then saves the same values again.
    cScreenObject again(context);
    again.setParent(&window);
    again.setIntType(sotText);
    auto &copy = static_cast<cLabel &>(*again.objActual());
    copy.labelControl()->setWordWrap(true);
    // The record must be attached before Restore, which reads from it.
    copy.setKFWDevice(record);
    copy.Restore();
    EXPECT_EQ(copy.Caption(), QStringLiteral("Server room"));
    EXPECT_EQ(copy.labelControl()->ForeColor(), controls::fromVbColor(255));
    EXPECT_EQ(copy.labelControl()->Font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(copy.labelControl()->Font().pointSizeF(), 12);
    EXPECT_EQ(copy.Left(), 1000);
    EXPECT_EQ(copy.Top(), 500);
    // Goes into the same record, so a value that was misread above would overwrite the right one
    // and fail the checks below.
    copy.Save();
    for (const Field &f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(record->GetProperty(QLatin1String(f.name)), QLatin1String(f.value));
    }
    copy.Delete();
    EXPECT_TRUE(record->isDeleted());

    // This label has a record but was never given a control, so Restore logs that and returns.
    cLabel unbound(catalogue);
    log.clear();
    unbound.setKFWDevice(
        sheet->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"))
            .Create());
    unbound.Restore();
    EXPECT_TRUE(logged(QStringLiteral("unable to restore... no control available")));
}

// Labels in equal fonts share one font's data, so that the thousands of labels of a large
// design hold one or two fonts; a label in another font, or in the same one at another
// zoom, keeps its own, and every label shows the font it asked for.
TEST_F(LabelTest, LabelsInEqualFontsShareOneFont) {
    const QString bold = QStringLiteral("6:<0>[Arial; S=8 BOLD CENTER D=0 B=16777215 F=0]");
    const QString plain = QStringLiteral("6:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]");
    auto first = newDevice();
    first->AddLabelFromSerialString(bold);
    // Copying a QFont shares its data until one side is changed, so this copy can serve for the
    // isCopyOf checks.
    const QFont firstFont = labelOf(*first).labelControl()->Font();
    const struct {
        const char *name;
        QString serial;
        float zoom;
        bool shared;
    } cases[] = {
        {"the same font", bold, 1, true},
        {"not bold", plain, 1, false},
        {"at another zoom", bold, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.zoom = c.zoom;
        auto item = newDevice();
        item->AddLabelFromSerialString(c.serial);
        const QFont font = labelOf(*item).labelControl()->Font();
        EXPECT_EQ(font.isCopyOf(firstFont), c.shared);
        EXPECT_EQ(font.bold(), c.serial == bold);
        EXPECT_EQ(font.pointSizeF(), 8 * c.zoom);
        EXPECT_EQ(labelOf(*item).SerialString(), c.serial);
    }
    // Looks back at the first label: making the plain one must not have changed the font it
    // shares.
    EXPECT_TRUE(labelOf(*first).labelControl()->Font().bold());
}

// A font is shared only with one equal in every attribute set as well as in its values: an
// attribute left unset takes the painter's own when the label is drawn.
TEST(SharedFontsTest, AFontIsSharedOnlyWithOneEqualInItsSetAttributes) {
    // An empty option leaves the weight unset. That differs from setting it to not bold, which
    // marks the attribute as set although the value is the same.
    const auto arial = [](double size, std::optional<bool> bold) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(size);
        if (bold)
            font.setBold(*bold);
        return font;
    };
    SharedFonts fonts;
    const QFont kept = arial(8, false);
    // The first font handed in is the one kept, and it comes back itself.
    EXPECT_TRUE(fonts.shared(kept).isCopyOf(kept));
    const struct {
        const char *name;
        QFont font;
        bool shared;
    } cases[] = {
        {"equal", arial(8, false), true},
        {"the weight unset", arial(8, std::nullopt), false},
        {"larger", arial(9, false), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = fonts.shared(c.font);
        EXPECT_EQ(font.isCopyOf(kept), c.shared);
        EXPECT_EQ(font, c.font);
        // Checked apart from equality, since QFont's comparison looks at the values and not at
        // which of them were set.
        EXPECT_EQ(font.resolveMask(), c.font.resolveMask());
    }
}

} // namespace kvdesigntest
