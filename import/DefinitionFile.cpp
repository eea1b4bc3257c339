// DefinitionFile.cpp - reading and writing import definition files.
#include "import/DefinitionFile.h"

#include "import/SourceTypes.h"
#include "platform/vb/VbError.h"
#include "platform/win/FileReplace.h"
#include "platform/win/IniDocument.h"
#include "platform/win/Profile.h"

#include <QRegularExpression>

namespace kvimport {

QString GetIniValue(const QString &Section, const QString &Key, const QString &FileName) {
    return win::GetPrivateProfileString(Section, Key, QString(), FileName);
}

// One or two digits are let through before the conversion, so toInt cannot overflow and a sign is
// refused: "-1" and "123" give nothing, "07" gives 7. A number such as 12 passes the pattern and
// is left to sourceType to accept or turn down.
std::optional<int> definitionType(const QString &text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int type = text.toInt();
    if (!sourceType(type))
        return std::nullopt;
    return type;
}

void writeDefinitionFile(const QString &path, const ImportDefinition &definition) {
    // The whole document is built in memory first and the disk is touched only by the last call,
    // so a caption or value that put refuses midway leaves the existing file as it was.
    win::IniDocument file;
    auto put = [&file](const QString &section, const QString &key, const QString &value) {
        const QString problem = win::IniDocument::writeProblem(section, key, value);
        if (!problem.isEmpty())
            vb::raise(vb::Err::PathFileAccess, problem);
        file.setValue(section, key, value);
    };
    put(kDefinitionSection, QStringLiteral("type"), QString::number(definition.type));
    put(kDefinitionSection, QStringLiteral("fileName"), definition.fileName);
    put(kDefinitionSection, QStringLiteral("dataTable"), definition.dataTable);
    for (const auto &[caption, field] : definition.associations)
        put(kAssociationSection, caption, field);
    win::ReplaceFileContents(path, file.serialize());
}

} // namespace kvimport
