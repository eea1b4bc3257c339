// Prompts.cpp - file dialogs shown with Qt.
#include "merge/Prompts.h"

#include "foundation/FileDialog.h"

#include <QStringList>

namespace kvmerge {

QString qtFilterOf(const QString &filter) {
    // Pairs of description and pattern separated by "|"; Qt takes the descriptions,
    // which carry their patterns in parentheses.
    const QStringList parts = filter.split('|');
    QStringList descriptions;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (!description.contains('('))
            description += QStringLiteral(" (%1)").arg(
                QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
        descriptions << description;
    }
    return descriptions.join(QStringLiteral(";;"));
}

void configureFileDialog(kv::FileDialog &dialog, const FileDialogSpec &spec) {
    dialog.setWindowTitle(spec.title);
    dialog.setNameFilter(qtFilterOf(spec.filter));
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (spec.save) {
        // A new file may be named; replacing an existing one is confirmed first.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!spec.fileName.isEmpty())
        dialog.selectFile(spec.fileName);
}

std::optional<QString> QtPrompts::chooseFile(const FileDialogSpec &spec) {
    kv::FileDialog dialog(m_owner);
    configureFileDialog(dialog, spec);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace kvmerge
