// IniFuzz.cpp - fuzz target: a settings file (WIN.INI, KVDESIGN.INI, a registry store)
// read, written back unchanged, and changed one key at a time. Besides the sanitizers'
// reports it stops on a file that does not come back byte for byte, and on a change that
// does not read back as made or that disturbs another key.
#include "platform/win/IniDocument.h"
#include "testing/fuzz/FuzzInput.h"

#include <QMap>

#include <cstdio>
#include <cstdlib>

using win::IniDocument;

namespace {

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "settings file: %s\n", what);
    std::abort();
}

// Every key with a value, by folded section and key, as the reader sees them.
using Entries = QMap<QPair<QString, QString>, QString>;
Entries entriesOf(const IniDocument &doc) {
    Entries all;
    for (const QString &section : doc.sectionNames())
        for (const auto &[key, value] : doc.entries(section))
            all.insert({section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()}, value);
    return all;
}

// A change written and read again holds what the document held after the change.
void checkWrittenBack(const IniDocument &changed) {
    if (entriesOf(IniDocument::parse(changed.serialize())) != entriesOf(changed))
        fail("a changed file reads back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare();
    const QByteArray bytes = kvfuzz::bytesOf(data, size);
    const IniDocument doc = IniDocument::parse(bytes);
    if (doc.serialize() != bytes)
        fail("an unchanged file is not written back byte for byte");
    const Entries before = entriesOf(doc);

    // A key of the file, or one of a section of the file, or a new section's.
    const QStringList sections = doc.sectionNames();
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.last();
    const QStringList keys = doc.keyNames(section);
    const QString value = QStringLiteral(" set value ");
    for (const QString &key :
         {keys.isEmpty() ? QStringLiteral("FuzzKey") : keys.first(), QStringLiteral("NewKey")}) {
        if (!IniDocument::writeProblem(section, key, value).isEmpty())
            continue;
        IniDocument set = doc;
        set.setValue(section, key, value);
        const IniDocument reread = IniDocument::parse(set.serialize());
        if (reread.value(section, key) != value)
            fail("a value set does not read back");
        Entries expected = before;
        expected.insert({section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()}, value);
        if (entriesOf(reread) != expected)
            fail("setting a value changed another");
        checkWrittenBack(set);

        IniDocument removed = doc;
        removed.removeKey(section, key);
        if (IniDocument::parse(removed.serialize()).value(section, key))
            fail("a key removed reads back");
        checkWrittenBack(removed);
    }
    if (!sections.isEmpty()) {
        IniDocument removed = doc;
        removed.removeSection(sections.first());
        checkWrittenBack(removed);
    }
    return 0;
}
