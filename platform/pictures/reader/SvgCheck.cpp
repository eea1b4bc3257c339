// SvgCheck.cpp - the references of an SVG drawing, read by the same XML reader that Qt
// Svg reads it with, so that the check and the drawing see one document: every href but a
// hyperlink's, every url(...) of a style or presentation attribute and of a style sheet,
// every @import.
#include "platform/pictures/reader/SvgCheck.h"

#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/reader/Gzip.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <cctype>

namespace pictures::reader {

namespace {

using drawing::Refusal;
using Refused = std::optional<Refusal>; // why not, or nothing when it passes

const Refusal kRefersElsewhere{RefusalReason::RefersToOtherFile, QStringLiteral("it refers to another file")};
// Drawings inline in drawings, each checked in turn; deeper ones are refused.
constexpr int kMostNesting = 4;

Refused documentRefusal(const QByteArray &svg, int depth);

// Whether the bytes of inline data would be read as a drawing: by Qt's image readers,
// which tell a drawing by its content, or by their look (XML, or gzip data).
bool isDrawing(const QByteArray &bytes) {
    const bool byteOrderMark =
        bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (IsGzip(bytes) || byteOrderMark || bytes.trimmed().startsWith('<'))
        return true;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.format().startsWith("svg");
}

// The inline data of a data: URL as the readers might take it: Qt's SVG reader decodes
// what follows the last "base64,", URL readers what follows the first comma, as base64 or
// as percent-encoded text. A drawing among them is checked as a document of its own.
Refused inlineDataRefusal(QStringView url, int depth) {
    const QByteArray text = url.toUtf8();
    const qsizetype comma = text.indexOf(','), base64 = text.lastIndexOf("base64,");
    QList<QByteArray> payloads;
    if (base64 >= 0)
        payloads.append(QByteArray::fromBase64(text.mid(base64 + 7)));
    if (comma >= 0) {
        payloads.append(QByteArray::fromBase64(text.mid(comma + 1)));
        payloads.append(QByteArray::fromPercentEncoding(text.mid(comma + 1)));
    }
    for (const QByteArray &payload : payloads) {
        if (!isDrawing(payload))
            continue;
        if (depth >= kMostNesting)
            return Refusal{
                RefusalReason::NestedTooDeep,
                QStringLiteral("it holds drawings inside drawings more than %1 deep").arg(kMostNesting)};
        QByteArray document = payload;
        if (IsGzip(payload) && !Gunzip(payload, document, qsizetype(metafile::kInputLimit)))
            return Refusal{RefusalReason::Damaged,
                           QStringLiteral("a compressed drawing inside it is damaged or too large")};
        if (Refused refusal = documentRefusal(document, depth + 1))
            return refusal;
    }
    return std::nullopt;
}

// A reference may name a part of the same document or hold inline data; an empty one
// names nothing.
Refused referenceRefusal(QStringView reference, int depth) {
    reference = reference.trimmed();
    if (reference.isEmpty() || reference.startsWith(u'#'))
        return std::nullopt;
    if (reference.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return inlineDataRefusal(reference, depth);
    return kRefersElsewhere;
}

// An <image> is read from inline data when its name starts with "data", as Qt Svg tests it
// (in small letters, untrimmed); any other name Qt Svg opens as a file, a "#part" too.
Refused imageReferenceRefusal(QStringView reference, int depth) {
    if (reference.startsWith(QLatin1String("data")))
        return inlineDataRefusal(reference, depth);
    if (reference.trimmed().isEmpty())
        return std::nullopt;
    return kRefersElsewhere;
}

bool isCssSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// CSS text without its comments and with its escapes resolved, so that no spelling of
// url( or @import (u\72l(, U/**/RL() hides from the search.
QString plainCss(QStringView css) {
    QString plain;
    plain.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? css.size() : end + 1;
            continue;
        }
        if (css[i] != u'\\' || i + 1 == css.size()) {
            plain.append(css[i]);
            continue;
        }
        qsizetype digits = 0;
        while (digits < 6 && i + 1 + digits < css.size() && isxdigit(css[i + 1 + digits].toLatin1()))
            ++digits;
        if (digits == 0) { // the next character as it stands
            plain.append(css[++i]);
            continue;
        }
        const char32_t code = css.mid(i + 1, digits).toUInt(nullptr, 16);
        plain.append(QString::fromUcs4(&code, 1));
        i += digits;
        if (i + 1 < css.size() && isCssSpace(css[i + 1]))
            ++i;
    }
    return plain;
}

// The references of CSS text: every url(...), and any @import, which names a style sheet
// even without url(.
Refused cssRefusal(QStringView css, int depth) {
    QString resolved;
    QStringView plain = css;
    if (css.contains(u'\\') || css.contains(QLatin1String("/*"))) {
        resolved = plainCss(css);
        plain = resolved;
    }
    if (plain.contains(QLatin1String("@import"), Qt::CaseInsensitive))
        return kRefersElsewhere;
    for (qsizetype at = plain.indexOf(QLatin1String("url"), 0, Qt::CaseInsensitive); at >= 0;
         at = plain.indexOf(QLatin1String("url"), at + 3, Qt::CaseInsensitive)) {
        qsizetype i = at + 3;
        while (i < plain.size() && isCssSpace(plain[i]))
            ++i;
        if (i == plain.size() || plain[i] != u'(')
            continue;
        ++i;
        while (i < plain.size() && isCssSpace(plain[i]))
            ++i;
        QStringView argument = plain.mid(i);
        if (!argument.isEmpty() && (argument.front() == u'"' || argument.front() == u'\'')) {
            const qsizetype close = argument.indexOf(argument.front(), 1);
            argument = argument.mid(1, close < 0 ? -1 : close - 1);
        } else {
            const qsizetype close = argument.indexOf(u')');
            argument = argument.left(close < 0 ? argument.size() : close);
        }
        if (Refused refusal = referenceRefusal(argument, depth))
            return refusal;
    }
    return std::nullopt;
}

// A name without its namespace prefix; Qt Svg reads names as written (xlink:href), so any
// prefix counts.
QStringView localName(QStringView qualified) {
    return qualified.mid(qualified.lastIndexOf(u':') + 1);
}

Refused documentRefusal(const QByteArray &svg, int depth) {
    QXmlStreamReader xml(svg);
    xml.setNamespaceProcessing(false); // as Qt Svg reads: prefixes need no declaration
    int inStyle = 0;                   // open <style> elements
    QString styleText;
    while (!xml.atEnd()) {
        Refused refusal;
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(QLatin1String("<!ENTITY")))
                return Refusal{RefusalReason::DeclaresEntities,
                               QStringLiteral("its document type declares entities")};
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget().compare(QLatin1String("xml-stylesheet"),
                                                          Qt::CaseInsensitive) == 0)
                return kRefersElsewhere;
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView element = localName(xml.qualifiedName());
            const bool image = element.compare(QLatin1String("image"), Qt::CaseInsensitive) == 0;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const bool href = localName(attribute.qualifiedName())
                                      .compare(QLatin1String("href"), Qt::CaseInsensitive) == 0;
                if (href && element == QLatin1String("a"))
                    continue; // a hyperlink, which Qt Svg never follows
                if (href)
                    refusal = image ? imageReferenceRefusal(attribute.value(), depth)
                                    : referenceRefusal(attribute.value(), depth);
                if (!refusal)
                    refusal = cssRefusal(attribute.value(), depth);
                if (refusal)
                    return refusal;
            }
            if (element.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
                ++inStyle;
            break;
        }
        case QXmlStreamReader::Characters:
            // Each piece of a style sheet as Qt Svg parses it, and the whole as one.
            if (inStyle > 0) {
                refusal = cssRefusal(xml.text(), depth);
                styleText += xml.text();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (inStyle > 0 &&
                localName(xml.qualifiedName()).compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
                --inStyle;
                refusal = cssRefusal(styleText, depth);
                styleText.clear();
            }
            break;
        default:
            break;
        }
        if (refusal)
            return refusal;
    }
    if (xml.hasError()) {
        QString error = xml.errorString();
        if (error.endsWith(u'.'))
            error.chop(1);
        return Refusal{
            RefusalReason::Damaged,
            QStringLiteral("its XML cannot be read at line %1 (%2)").arg(xml.lineNumber()).arg(error)};
    }
    return std::nullopt;
}

} // namespace

std::optional<Refusal> SvgRefusal(const QByteArray &svg) {
    return documentRefusal(svg, 0);
}

} // namespace pictures::reader
