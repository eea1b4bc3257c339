// cDBFilter.h - the criteria by which one device database window narrows the device
// database, and the WHERE text in the Jet dialect that the window runs for them.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class QListWidget;

namespace kvdesign {

// The window that owns a filter: it keeps the WHERE text its tree is filled with.
class DBWhereOwner {
public:
    virtual ~DBWhereOwner() = default;
    virtual void setDBWhere(const QString &where) = 0;
};

class cDBFilter {
public:
    // The criteria lists, numbered as the filter dialog numbers its list boxes.
    enum ListNumber {
        DeviceTypes = 0,
        ManufacturerList = 1,
        ConnectorTypes = 2,
        LogicalProtocols = 3,
        PhysicalProtocols = 4
    };
    static constexpr int listCount = 5;

    bool Dirty() const { return m_dirty; }
    void setClean(bool clean) { m_dirty = !clean; }
    bool Filtered() const;
    void setParentForm(DBWhereOwner *owner) { m_parentForm = owner; }
    void DebugReport() const {}

    bool booInvertDeviceCategories() const { return m_flags[DeviceTypes]; }
    bool booInvertManufacturers() const { return m_flags[ManufacturerList]; }
    bool booAllConnectors() const { return m_flags[ConnectorTypes]; }
    bool booAllLogProtocols() const { return m_flags[LogicalProtocols]; }
    bool booAllPhysProtocols() const { return m_flags[PhysicalProtocols]; }

    // Selects the entries of a list box whose text is one of list n's items (case-
    // insensitive); it never clears a selection.
    void ParseToControl(QListWidget *listBox, int n) const;
    // Whether list n holds the item, compared without regard to case.
    bool holdsItem(int n, const QString &text) const;
    QStringList items(int n) const;

    // Empty, or "WHERE " and the conditions: every value is a quoted literal with its
    // quotes doubled, and inside LIKE patterns the wildcards * ? # [ of a value match
    // only themselves.
    QString whereClause() const;
    // Hands a ready WHERE text (a restored window's, the custom query's) to the owner.
    void setWhereClause(const QString &where) const;

    // Filter strings: an optional prefix ("NOT~" for lists 0 and 1, "ALL~" for lists 2
    // to 4, any letter case), then the item names, each followed by "~".
    void setDeviceCategories(const QString &filter) { setList(DeviceTypes, filter); }
    void setManufacturers(const QString &filter) { setList(ManufacturerList, filter); }
    void setConnectors(const QString &filter) { setList(ConnectorTypes, filter); }
    void setLogProtocols(const QString &filter) { setList(LogicalProtocols, filter); }
    void setPhysProtocols(const QString &filter) { setList(PhysicalProtocols, filter); }

    const QString &Description() const { return m_description; }
    // A change of letter case alone is no change.
    void setDescription(const QString &text);

    // Splits text at every delimiter (case-insensitive); a trailing delimiter adds no
    // empty item. An empty text leaves items as they were and returns 0.
    static int GPParseToArray(QStringList &items, const QString &text, const QString &delimiter);

private:
    void setList(int n, const QString &filter);

    std::array<QStringList, listCount> m_lists;
    std::array<bool, listCount> m_flags{};
    QString m_description;
    bool m_dirty = false;
    DBWhereOwner *m_parentForm = nullptr;
};

} // namespace kvdesign
