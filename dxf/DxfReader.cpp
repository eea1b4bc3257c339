// DxfReader.cpp - the driver of the DXF reader: recognising a DXF file, the loop over
// group pairs with its keywords and progress, group pairs of one entity, the header
// extents and the readers' error reports.
#include "dxf/DxfReader.h"

#include "dxf/ErrorReporter.h"
#include "dxf/ReaderGuard.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace kvdxf {

namespace {

enum class Keyword {
    None,
    ExtMin,
    ExtMax,
    LayerTable,
    Layer,
    Block,
    EndBlk,
    Line,
    Circle,
    Arc,
    Polyline,
    LwPolyline,
    Text,
    Solid,
    Face3D,
    Insert,
    Dimension,
    Point,
    Attrib,
    Entities,
};

// A value line is a keyword only after its own group code: an entity's type or a table
// entry after 0, a header variable after 9, a section's or table's name after 2. Names,
// texts and pattern names of what the driver skips pair by pair are never keywords. Values
// are compared whole, case-sensitive and without trimming.
Keyword keywordOf(int code, std::string_view value) {
    static constexpr std::pair<std::string_view, Keyword> types[] = {
        {"LAYER", Keyword::Layer},         {"BLOCK", Keyword::Block},           {"ENDBLK", Keyword::EndBlk},
        {"LINE", Keyword::Line},           {"CIRCLE", Keyword::Circle},         {"ARC", Keyword::Arc},
        {"POLYLINE", Keyword::Polyline},   {"LWPOLYLINE", Keyword::LwPolyline}, {"TEXT", Keyword::Text},
        {"SOLID", Keyword::Solid},         {"3DFACE", Keyword::Face3D},         {"INSERT", Keyword::Insert},
        {"DIMENSION", Keyword::Dimension}, {"POINT", Keyword::Point},           {"ATTRIB", Keyword::Attrib},
    };
    switch (code) {
    case 0:
        for (const auto &[word, keyword] : types)
            if (word == value)
                return keyword;
        return Keyword::None;
    case 2:
        return value == "ENTITIES" ? Keyword::Entities
               : value == "LAYER"  ? Keyword::LayerTable
                                   : Keyword::None;
    case 9:
        return value == "$EXTMIN" ? Keyword::ExtMin : value == "$EXTMAX" ? Keyword::ExtMax : Keyword::None;
    default:
        return Keyword::None;
    }
}

bool isBinaryDxf(std::string_view firstLine) {
    return firstLine.starts_with("AutoCAD Binary DXF");
}

} // namespace

DxfReader::DxfReader(DrawingTables &tables, ErrorReporter &reporter)
    : m_tables(tables), m_reporter(reporter), m_tagger(m_file) {
    // The entity's values view the line buffer until it is refilled.
    m_file.setBeforeReuse([this] { m_groups.keepCopies(); });
}

bool DxfReader::LoadDXF(const QString &FileName, LoadProgress *Progress) {
    m_errorShown = false;
    m_insertLayer = 0;
    m_layerCacheCount = -1; // the layer cache starts afresh
    // Whatever way the load ends, the file is closed and the blocks' contents freed.
    struct EndOfLoad {
        DxfReader &reader;
        ~EndOfLoad() {
            reader.m_file.close();
            reader.m_tables.releaseBlockContents();
            reader.m_tables.InBlock = false;
        }
    } endOfLoad{*this};
    try {
        m_file.open(FileName);
        if (!FindSection(FileName)) {
            m_reporter.feedback().showMessage(m_reporter.feedback().text(txtNotDxf), vb::vbInformation);
            return false;
        }
        m_tables.resetExtents();
        m_tables.HeaderExtents = false;
        m_headerBox = m_tables.DrawingExtents;
        m_headerHoldsItem = false;
        m_tables.reserveFor(m_file.size());
        if (Progress)
            Progress->setVisible(true);
        bool goOn = true;
        float threshold = 5;
        const double length = double(std::max<qint64>(m_file.size(), 1));
        // Below this byte the percentage cannot pass the threshold: most lines skip the sum.
        auto firstByteOver = [&](float percent) { return qint64(length * double(percent) / 100.0); };
        qint64 checkFrom = firstByteOver(threshold);
        m_tagger.startFile();
        while (goOn && !m_file.atEnd()) {
            // One line a turn: a group code, or the value after one. After a reader, the
            // value of the code 0 or 9 at which it stopped comes next.
            const int code = m_tagger.nextLine();
            if (code == DxfTagger::CodeLine)
                m_tagger.readCodeOrRefusal(); // a refused code's value is skipped next
            else
                readLine();
            if (m_file.position() >= checkFrom) {
                const float percent = std::min(100.0f, float(double(m_file.position()) / length * 100.0));
                if (percent > threshold) {
                    threshold += 5;
                    if (Progress) {
                        Progress->setValue(percent);
                        Progress->processEvents();
                    }
                }
                checkFrom = firstByteOver(threshold);
            }
            switch (code == DxfTagger::CodeLine ? Keyword::None : keywordOf(code, m_currentLine)) {
            case Keyword::None:
                break;
            case Keyword::ExtMin:
                DXFMinExtents();
                break;
            case Keyword::ExtMax:
                DXFMaxExtents();
                break;
            case Keyword::LayerTable: // the layer table's name: its entries follow
                break;
            case Keyword::Layer:
                goOn = DXFLayers();
                break;
            case Keyword::Block:
                goOn = DXFBlock();
                break;
            case Keyword::EndBlk:
                m_tables.InBlock = false;
                break;
            case Keyword::Line:
                goOn = DXFLine();
                break;
            case Keyword::Circle:
            case Keyword::Arc:
                goOn = DXFCircle();
                break;
            case Keyword::Polyline:
                goOn = DXFPoly();
                break;
            case Keyword::LwPolyline:
                goOn = DXFLwPoly();
                break;
            case Keyword::Text:
                goOn = DXFText();
                break;
            case Keyword::Solid:
                goOn = DXFSolid();
                break;
            case Keyword::Face3D:
                goOn = DXF3DFace();
                break;
            case Keyword::Insert:
                goOn = DXFInsert(0);
                break;
            case Keyword::Dimension:
                goOn = DXFDimension();
                break;
            case Keyword::Point:
                DXFPoint();
                break;
            case Keyword::Attrib:
                goOn = DXFAttrib();
                break;
            case Keyword::Entities:
                for (int i = 1; i <= m_tables.NumInserts(); ++i)
                    goOn = DXFInsert(i);
                break;
            }
        }
        settleExtents();
        if (Progress)
            Progress->setVisible(false);
        return true;
    } catch (const vb::VbError &e) {
        reportReader("LoadDXF", "DXFIN", e);
    } catch (const std::exception &e) {
        reportUnexpected("LoadDXF", "DXFIN", e);
    }
    return false;
}

bool DxfReader::FindSection(const QString &FileName) {
    try {
        DxfLineReader file;
        file.open(FileName);
        bool first = true;
        while (!file.atEnd()) {
            const std::string_view line = file.readLine();
            if (first && isBinaryDxf(line))
                return false; // its "SECTION" is no line of text
            first = false;
            m_currentLine.assign(line);
            if (vb::Trim(QString::fromLatin1(line.data(), qsizetype(line.size()))) ==
                QLatin1String("SECTION"))
                return true;
        }
    } catch (const vb::VbError &) {
    } catch (const std::exception &) {
    }
    return false;
}

void DxfReader::readLine() {
    m_currentLine.assign(m_tagger.readValue());
}

bool DxfReader::LoadEntity() {
    try {
        m_tagger.readEntity(m_groups);
        return true;
    } catch (const vb::VbError &e) {
        reportReader("LoadEntity", "DXFIN", e);
    } catch (const std::exception &e) {
        reportUnexpected("LoadEntity", "DXFIN", e);
    }
    return false;
}

void DxfReader::DXFMinExtents() {
    if (!LoadEntity())
        return;
    try {
        const float left = m_groups.single(10), bottom = m_groups.single(20);
        m_headerBox.Left = left;
        m_headerBox.Bottom = bottom;
        m_tables.HeaderExtents = true;
    } catch (const vb::VbError &e) {
        reportReader("DXFMinExtents", "Dxfin275", e);
    }
}

void DxfReader::DXFMaxExtents() {
    if (!LoadEntity())
        return;
    try {
        const float right = m_groups.single(10), top = m_groups.single(20);
        m_headerBox.Right = right;
        m_headerBox.Top = top;
        m_tables.HeaderExtents = true;
    } catch (const vb::VbError &e) {
        reportReader("DXFMaxExtents", "Dxfin275", e);
    }
}

void DxfReader::settleExtents() {
    const bool fromHeader = m_tables.HeaderExtents;
    m_tables.settleExtents(m_headerBox, m_headerHoldsItem);
    if (fromHeader && !m_tables.HeaderExtents)
        m_reporter.feedback().logMessage(
            QStringLiteral("The header's extents (%1, %2) to (%3, %4) hold no drawn item or are no box; "
                           "the drawing is shown by the box of its items.")
                .arg(double(m_headerBox.Left))
                .arg(double(m_headerBox.Bottom))
                .arg(double(m_headerBox.Right))
                .arg(double(m_headerBox.Top)));
}

void DxfReader::reportReader(const QString &procedure, const QString &module, const vb::VbError &error) {
    QString description = error.description();
    // Value errors name the place in the file; errors of the line layer already do.
    if (m_file.isOpen() && error.number() != vb::Err::InputPastEnd && !description.contains(" at line "))
        description += QStringLiteral(" near line %1").arg(m_file.lineNumber());
    if (module == QLatin1String("Dxfin275"))
        m_reporter.feedback().restorePointer();
    // One bad spot can make several readers fail in turn (a file cut off inside a
    // polyline fails its vertex and then the polyline): the user sees the first.
    if (m_errorShown) {
        m_reporter.feedback().logMessage(QStringLiteral("Error %1: %2 in module %3 procedure %4")
                                             .arg(error.number())
                                             .arg(description, module, procedure));
        return;
    }
    m_errorShown = true;
    m_reporter.ReportError(procedure, module, description, error.number());
}

void DxfReader::reportUnexpected(const QString &procedure, const QString &module,
                                 const std::exception &error) {
    const bool memory = dynamic_cast<const std::bad_alloc *>(&error) != nullptr;
    const int number = memory ? vb::Err::OutOfMemory : 51; // Internal error
    reportReader(procedure, module, vb::VbError(number));
}

} // namespace kvdxf
