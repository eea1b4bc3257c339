// PriceDelegate.cpp - cell editors of the price grid with the price check.
#include "staticedit/PriceDelegate.h"

#include "foundation/MessageBox.h"
#include "staticedit/Price.h"
#include "staticedit/PriceTableModel.h"
#include "staticedit/ProgramState.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kvstatic {

PriceDelegate::PriceDelegate(QString title, QObject *parent)
    : QStyledItemDelegate(parent), m_title(std::move(title)) {}

QWidget *PriceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    m_editor = qobject_cast<QLineEdit *>(editor);
    m_index = index;
    if (m_editor)
        m_editor->setObjectName(QStringLiteral("Table1Editor"));
    return editor;
}

void PriceDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const {
    if (editor == m_editor) {
        m_editor = nullptr;
        m_index = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void PriceDelegate::dropEditor() {
    if (m_editor)
        emit closeEditor(m_editor, QAbstractItemDelegate::NoHint);
}

bool PriceDelegate::acceptsText(int column, const QString &text) {
    return column != PriceTableModel::kPriceColumn || ParsePrice(text).valid;
}

bool PriceDelegate::refuse(QLineEdit *editor) {
    // The box takes the focus while it is up; the filter keeps the editor open through
    // that (see eventFilter), and the guard covers an editor that something else closed.
    const QPointer<QLineEdit> guard(editor);
    m_refusing = true;
    kv::MsgBox(Text(69), kv::vbOKOnly, m_title);
    m_refusing = false;
    if (guard) {
        guard->setFocus();
        guard->selectAll();
    }
    return true;
}

bool PriceDelegate::eventFilter(QObject *object, QEvent *event) {
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && editor == m_editor && m_index.isValid()) {
        // While the refusal is up, the editor's loss of focus to the box is neither a
        // leaving of the cell nor a reason for the base filter to commit the text and
        // close (delete) the editor under the refusal.
        if (m_refusing && event->type() == QEvent::FocusOut)
            return true;
        bool leaving = false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                      key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_Down;
        } else if (event->type() == QEvent::FocusOut) {
            leaving = true;
        }
        if (leaving && !acceptsText(m_index.column(), editor->text()))
            return refuse(editor);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace kvstatic
