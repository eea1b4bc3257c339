// Tests of the check that an SVG drawing names no other file: every way a drawing can
// name one is refused, drawings that name only parts of themselves and inline data pass,
// inline drawings are held to the same rule, and XML that cannot be read is refused.
#include "platform/pictures/reader/SvgCheck.h"
#include "platform/pictures/tests/SvgDocuments.h"

#include <gtest/gtest.h>

using kvtest::svgDocument;
using pictures::RefusalReason;
using pictures::reader::SvgRefusal;

namespace {

// The reason the check gives, and its account for the log, as one text.
std::string refusalOf(const QByteArray &svg) {
    // An empty optional means the drawing passed; otherwise the refusal carries both a reason and
    // a detail text.
    const std::optional<pictures::drawing::Refusal> refusal = SvgRefusal(svg);
    // The text is the reason's number, a space and the detail, so one comparison checks both. A
    // drawing that passes gives "(none)", which no refusal can equal because a refusal's text
    // starts with a number.
    return refusal ? std::to_string(int(refusal->reason)) + ' ' + refusal->detail.toStdString() : "(none)";
}

// Builds the expected text in the form refusalOf gives. The two formats have to change together,
// or the comparisons fail although the check itself still works.
std::string refusal(RefusalReason reason, const char *detail) {
    return std::to_string(int(reason)) + ' ' + detail;
}

// Shared by all cases of the first test, including those where the reference sits in an inline
// drawing: the account has the same words at whatever depth the reference is found.
const std::string kRefersElsewhere = refusal(RefusalReason::RefersToOtherFile, "it refers to another file");

// Base64 contains no quotes, so the result can stand inside a single-quoted attribute, even when
// the document it encodes has single-quoted attributes of its own.
QByteArray inlineSvg(const QByteArray &document) {
    return "data:image/svg+xml;base64," + document.toBase64();
}

} // namespace

// Each drawing holds one reference to something outside it, or one that Qt Svg would open as a
// file, so a refusal can't be owed to a different part of the same drawing.
TEST(SvgCheck, ReferencesToOtherFilesAreRefused) {
    // The test creates no file of this name: the reference itself has to be refused, whether or
    // not its target exists.
    const QByteArray local = "/tmp/local.png";
    // Used bare in the first case and again inside the inline drawings at the end, once in base64,
    // once compressed and once percent-encoded, so those differ in their wrapping and not in the
    // reference they hide.
    const QByteArray image = "<image width='4' height='4' xlink:href='" + local + "'/>";
    // Several cases spell a reference so that a plain search for the word misses it. In the style
    // u\72l the hexadecimal 72 is the letter r, and the l after it is no hexadecimal digit and
    // ends the escape, which leaves url. In the same way \69mport reads as import, and &#47;tmp
    // becomes /tmp once the XML is parsed.
    const struct {
        const char *name;
        QByteArray svg;
    } cases[] = {
        {"an image by xlink:href", svgDocument(image)},
        {"an image by href", svgDocument("<image href='" + local + "'/>")},
        {"an image by another prefix",
         svgDocument("<image xmlns:l='http://www.w3.org/1999/xlink' l:href='x.png'/>")},
        {"a relative name", svgDocument("<image xlink:href='local.png'/>")},
        {"a file: URL", svgDocument("<image xlink:href='file://" + local + "'/>")},
        {"a name after spaces", svgDocument("<image xlink:href='  " + local + "'/>")},
        {"a name in character references", svgDocument("<image xlink:href='&#47;tmp&#47;local.png'/>")},
        {"an image naming a part of the drawing, which Qt Svg opens as a file",
         svgDocument("<rect id='r'/><image xlink:href='#r'/>")},
        {"an image's inline data in capitals, which Qt Svg opens as a file",
         svgDocument("<image xlink:href='DATA:image/png;base64,iVBORw0KGgo='/>")},
        {"a use of another file's part", svgDocument("<use xlink:href='other.svg#part'/>")},
        {"a style's url", svgDocument("<rect style='fill:url(file://" + local + ")'/>")},
        {"a quoted url", svgDocument("<rect style=\"fill:url('other.svg#g')\"/>")},
        {"an url in capitals", svgDocument("<rect style='fill:URL(other.svg#g)'/>")},
        {"an url spelt with an escape", svgDocument("<rect style='fill:u\\72l(other.svg#g)'/>")},
        {"an url split by a comment", svgDocument("<rect style='fill:u/**/rl(other.svg#g)'/>")},
        {"a fill attribute", svgDocument("<rect fill='url(other.svg#g)'/>")},
        {"a clip path", svgDocument("<rect clip-path='url(other.svg#c)'/>")},
        {"a mask", svgDocument("<rect mask='url(other.svg#m)'/>")},
        {"a filter", svgDocument("<rect filter='url(other.svg#f)'/>")},
        {"a marker", svgDocument("<path d='M0 0L4 4' marker-end='url(other.svg#m)'/>")},
        {"a style sheet's url", svgDocument("<style>rect { fill: url(other.svg#g) }</style>")},
        {"a style sheet in CDATA", svgDocument("<style><![CDATA[rect { fill: url(other.svg#g) }]]></style>")},
        {"a style sheet's import", svgDocument("<style>@import 'other.css';</style>")},
        {"an import by url", svgDocument("<style>@import url(other.css);</style>")},
        {"a style sheet's import spelt with an escape",
         svgDocument("<style>@\\69mport 'other.css';</style>")},
        {"a style sheet by a processing instruction",
         "<?xml-stylesheet type='text/css' href='other.css'?>" + svgDocument({})},
        {"an inline drawing that names a file",
         svgDocument("<image xlink:href='" + inlineSvg(svgDocument(image)) + "'/>")},
        {"a compressed inline drawing that names a file",
         svgDocument("<image xlink:href='data:image/svg+xml;base64," +
                     kvtest::gzipped(svgDocument(image)).toBase64() + "'/>")},
        {"an inline drawing in percent-encoding",
         svgDocument("<image xlink:href='data:image/svg+xml," + svgDocument(image).toPercentEncoding() +
                     "'/>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the drawing
        // is printed beside the two texts.
        EXPECT_EQ(refusalOf(c.svg), kRefersElsewhere) << c.svg.toStdString();
    }
}

// The counterpart of the test above: a check that refused too much would pass that one and fail
// here.
TEST(SvgCheck, PartsOfTheSameDrawingAndInlineDataPass) {
    // Some cases mirror refused ones. A use of '#r' passes where an image of '#r' is refused, so
    // the element decides as well as the name. The words url( and @import count in a style but not
    // in a text element, and a document type may name its DTD as long as it declares nothing
    // itself.
    const struct {
        const char *name;
        QByteArray svg;
    } cases[] = {
        {"shapes alone", svgDocument("<rect width='4' height='4' fill='#00ff00'/>")},
        {"the sound drawing of the tests", kvtest::soundDrawing()},
        {"a use by href", svgDocument("<rect id='r'/><use href='#r'/>")},
        {"a gradient in a style sheet", svgDocument("<style>rect { fill: url(#g) }</style>")},
        {"a marker and a clip path",
         svgDocument("<path marker-start='url(#m)' clip-path=' url( \"#c\" ) '/>")},
        {"an inline drawing of shapes",
         svgDocument("<image xlink:href='" + inlineSvg(svgDocument("<rect/>")) + "'/>")},
        {"an empty reference", svgDocument("<a xlink:href=''><rect/></a>")},
        {"a hyperlink, which Qt Svg never follows",
         svgDocument(
             "<a xlink:href='https://example.com/hub.svg'><rect/></a><a href='/etc/hub.png'><rect/></a>")},
        {"a text that speaks of url(", svgDocument("<text>see url(other.svg) and @import</text>")},
        {"a document type without declarations", "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
                                                 "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>" +
                                                     svgDocument({})},
        {"an undeclared prefix", "<svg xmlns='http://www.w3.org/2000/svg'><use xlink:href='#a'/></svg>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The literal has to match the one refusalOf returns for a drawing without a refusal.
        EXPECT_EQ(refusalOf(c.svg), "(none)") << c.svg.toStdString();
    }
}

TEST(SvgCheck, DeclarationsDeepNestingAndBrokenXmlAreRefused) {
    // The innermost drawing is a bare shape that refers to nothing, so depth is the one ground for
    // refusing what the loop builds.
    QByteArray nested = svgDocument("<rect/>");
    // Each round puts the whole document so far into an image of a new one. Six rounds give six
    // drawings below the outermost, past the limit of 4, and each encoding adds about a third to
    // the size.
    for (int level = 0; level < 6; ++level)
        nested = svgDocument("<image xlink:href='" + inlineSvg(nested) + "'/>");
    const struct {
        const char *name;
        QByteArray svg;
        std::string refusal;
    } cases[] = {
        {"an internal entity", "<!DOCTYPE svg [<!ENTITY e 'words'>]>" + svgDocument("<text>&e;</text>"),
         refusal(RefusalReason::DeclaresEntities, "its document type declares entities")},
        {"an external entity", "<!DOCTYPE svg [<!ENTITY e SYSTEM '/etc/hostname'>]>" + svgDocument({}),
         refusal(RefusalReason::DeclaresEntities, "its document type declares entities")},
        {"drawings inside drawings six deep", nested,
         refusal(RefusalReason::NestedTooDeep, "it holds drawings inside drawings more than 4 deep")},
        {"an element left open", "<svg>\n<rect>\n</svg>",
         refusal(RefusalReason::Damaged,
                 "its XML cannot be read at line 3 (Opening and ending tag mismatch)")},
        {"no XML at all", QByteArray("not a drawing"),
         refusal(RefusalReason::Damaged, "its XML cannot be read at line 1 (Start tag expected)")},
        {"nothing", QByteArray(),
         refusal(RefusalReason::Damaged, "its XML cannot be read at line 1 (Premature end of document)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(c.svg), c.refusal);
    }
}
