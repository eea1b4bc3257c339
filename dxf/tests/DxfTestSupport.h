// DxfTestSupport.h - what the DXF reader's tests share (and the renderer's, viewer's
// and server's after them): files, the error a call raised, a feedback that records
// texts, log lines and messages, a progress bar that records its calls, a small
// builder of DXF text, and a fixture that loads such text through the reader.
#pragma once

#include "dxf/DrawingTables.h"
#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "dxf/Feedback.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/VbErrors.h"

#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace kvdxf::test {

inline QString writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(content);
    return path;
}

using kvtest::errorOf;

// Texts come back as "#<id>|arg|arg" so that tests see which text and which values.
class RecordingFeedback : public Feedback {
public:
    QString text(int id, const QVariantList &args = {}) override {
        QString result = QStringLiteral("#%1").arg(id);
        for (const QVariant &arg : args)
            result += "|" + arg.toString();
        return result;
    }
    void logMessage(const QString &text) override { messages << text; }
    void logTrace(const QString &text) override { traces << text; }
    void showMessage(const QString &text, int icon) override {
        shown << text;
        icons << icon;
    }
    void restorePointer() override { ++pointerRestores; }

    QStringList messages, traces, shown;
    QList<int> icons;
    int pointerRestores = 0;
};

class RecordingProgress : public LoadProgress {
public:
    void setVisible(bool visible) override { visibility << visible; }
    void setValue(float percent) override { values << percent; }
    void processEvents() override { ++pumps; }

    QList<bool> visibility;
    QList<float> values;
    int pumps = 0;
};

// DXF text built pair by pair, with CR LF line ends unless told otherwise.
class Dxf {
public:
    Dxf &pair(int code, const QString &value) {
        m_text += QStringLiteral("%1\r\n%2\r\n").arg(code, 3).arg(value);
        return *this;
    }
    Dxf &pair(int code, double value) { return pair(code, QString::number(value, 'g', 9)); }
    Dxf &append(const Dxf &more) {
        m_text += more.m_text;
        return *this;
    }
    Dxf &line(const QString &text) {
        m_text += text + "\r\n";
        return *this;
    }
    Dxf &section(const QString &name) { return pair(0, "SECTION").pair(2, name); }
    Dxf &endsec() { return pair(0, "ENDSEC"); }
    Dxf &eof() { return pair(0, "EOF"); }
    // A LINE entity on a layer.
    Dxf &lineEntity(double x1, double y1, double x2, double y2, const QString &layer = "0") {
        return pair(0, "LINE").pair(8, layer).pair(10, x1).pair(20, y1).pair(11, x2).pair(21, y2);
    }
    Dxf &layer(const QString &name, int color, int flags = 0) {
        return pair(0, "LAYER").pair(2, name).pair(70, flags).pair(62, color).pair(6, "CONTINUOUS");
    }
    Dxf &layerTable(const QList<std::pair<QString, int>> &layers) {
        section("TABLES").pair(0, "TABLE").pair(2, "LAYER").pair(70, double(layers.size()));
        for (const auto &[name, color] : layers)
            layer(name, color);
        return pair(0, "ENDTAB").endsec();
    }
    Dxf &block(const QString &name, double baseX = 0, double baseY = 0) {
        return pair(0, "BLOCK").pair(8, "0").pair(2, name).pair(70, 0.0).pair(10, baseX).pair(20, baseY);
    }
    Dxf &endblk() { return pair(0, "ENDBLK").pair(8, "0"); }
    Dxf &insert(const QString &name, double x, double y, const QString &layer = "0") {
        return pair(0, "INSERT").pair(8, layer).pair(2, name).pair(10, x).pair(20, y);
    }

    QString text() const { return m_text; }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

// What the tables draw, in the order read, the items of placed blocks placed: texts
// and attributes together; kinds holds the kind of each item in turn.
struct DrawnItems {
    std::vector<LineRecord> lines;
    std::vector<PolySegmentRecord> polySegments;
    std::vector<TextRecord> texts;
    std::vector<ArcRecord> arcs;
    std::vector<SolidRecord> solids;
    std::vector<int> kinds;
};

inline DrawnItems drawnItems(const DrawingTables &tables) {
    DrawnItems drawn;
    tables.forEachItem([&](const auto &r) {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, LineRecord>) {
            drawn.lines.push_back(r);
            drawn.kinds.push_back(kindLine);
        } else if constexpr (std::is_same_v<R, PolySegmentRecord>) {
            drawn.polySegments.push_back(r);
            drawn.kinds.push_back(kindPolySegment);
        } else if constexpr (std::is_same_v<R, TextRecord>) {
            drawn.texts.push_back(r);
            drawn.kinds.push_back(kindText);
        } else if constexpr (std::is_same_v<R, ArcRecord>) {
            drawn.arcs.push_back(r);
            drawn.kinds.push_back(kindArc);
        } else if constexpr (std::is_same_v<R, SolidRecord>) {
            drawn.solids.push_back(r);
            drawn.kinds.push_back(kindSolid);
        } else {
            drawn.kinds.push_back(0);
        }
    });
    return drawn;
}

// Loads DXF text through a reader into fresh tables.
class ReaderTest : public ::testing::Test {
protected:
    QString write(const QByteArray &content, const QString &name = "drawing.dxf") {
        return writeFile(runDir.path(name), content);
    }
    bool load(const QByteArray &content) {
        tables.InitDB(true, &reporter);
        return reader.LoadDXF(write(content), &progress);
    }
    bool load(const Dxf &dxf) { return load(dxf.bytes()); }
    DrawnItems drawn() const { return drawnItems(tables); }
    // A drawing with only an ENTITIES section around the given text.
    bool loadEntities(const Dxf &entities) {
        return load(Dxf().section("ENTITIES").text().toUtf8() + entities.bytes() +
                    Dxf().endsec().eof().bytes());
    }

    kvtest::RunDir runDir;
    RecordingFeedback feedback;
    RecordingProgress progress;
    ErrorReporter reporter{feedback};
    DrawingTables tables;
    DxfReader reader{tables, reporter};
};

} // namespace kvdxf::test
