// PriceTableModel.h - the grid's table: six columns of one device or card table of a
// working copy, ordered by manufacturer tag and part number. Only the keys of the rows
// are read at open; the values come in pages as the grid shows them. Each accepted edit
// is written to the working copy at once.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QStringList>
#include <QVector>

namespace kvstatic {

enum class TableKind { Cards, Devices };

class PriceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 6;
    static constexpr int kPriceColumn = 3;
    static constexpr int kPageRows = 200;
    static constexpr int kAlternateFieldSize = 50;

    explicit PriceTableModel(TableKind kind, QObject *parent = nullptr);
    ~PriceTableModel() override;

    // Opens the table of the working copy of target, which errors about the copy's
    // contents name (none: they name the copy); raises vb::VbError when it cannot be read.
    void open(const QString &workingCopy, const QString &target = {});
    // Releases the working copy's file (before it is copied back or deleted).
    void close();
    bool isOpen() const;

    // The field shown in a column for this kind of table, and whether the file has it.
    QString fieldName(int column) const;
    bool hasField(int column) const;
    QString tableName() const;
    void setColumnCaptions(const QStringList &captions);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The price column takes the typed text and stores a number or Null; a text that is
    // no price is refused (the grid has told the user). Refusals of the database raise
    // dataError and keep the old value.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The last refusal of the database (dataError's arguments).
    int lastErrorNumber() const { return m_lastErrorNumber; }
    const QString &lastErrorDescription() const { return m_lastErrorDescription; }

    // Pages read since open, for tests of the lazy reading.
    int pagesRead() const { return m_pagesRead; }

signals:
    void rowWritten(int row);
    void dataError(int number, const QString &description);

private:
    struct Page {
        QVector<QVariantList> rows;
    };
    const Page *page(int pageIndex) const;
    void reportError(int number, const QString &description);
    QVariant storedValue(int row, int column) const;

    TableKind m_kind;
    dao::ConnectionPtr m_db;
    QVector<qint64> m_rowIds;
    QVector<bool> m_present; // the file has the column's field
    QStringList m_captions;
    mutable QCache<int, Page> m_pages{64};
    mutable int m_pagesRead = 0;
    int m_lastErrorNumber = 0;
    QString m_lastErrorDescription;
};

} // namespace kvstatic
