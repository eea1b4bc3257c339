// PriceDelegate.h - the grid's cell editor: a typed price that is no number is refused
// on the spot (the message, and the focus stays in the cell), as the grid's check
// before a column is updated.
#pragma once

#include <QLineEdit>
#include <QModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace kvstatic {

class PriceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The refusal's box is titled `title`.
    explicit PriceDelegate(QString title, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // The open cell editor, if any, and its cell.
    QLineEdit *openEditor() const { return m_editor; }
    QModelIndex openIndex() const { return m_index; }

    // Closes the open cell editor without writing it again.
    void dropEditor();

    // Table1_BeforeColUpdate: true when the text may be taken for the column.
    static bool acceptsText(int column, const QString &text);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool refuse(QLineEdit *editor);

    QString m_title;
    mutable QPointer<QLineEdit> m_editor;
    mutable QPersistentModelIndex m_index;
    bool m_refusing = false;
};

} // namespace kvstatic
