/*
 * Builds the object tree that clients walk over the bus: each constructor registers its class's
 * members by name as lambdas, and a call from a client ends in one of them. Walker is the root; it
 * opens a Design in a program-wide list, a Design starts with one SheetWindow, a SheetWindow makes
 * Items and each Item owns a Device. What outlasts a single object, such as ids, the log of ended
 * objects and the reply an open dialog still owes, sits in the one Record that record() returns,
 * so clients can read it through a Walker after the object has gone.
 */
#include "platform/automation/tests/server/TestClasses.h"

#include <QCoreApplication>
#include <QDir>

namespace automationtest {

Record &record() {
    static Record r;
    return r;
}

QList<std::shared_ptr<Design>> &designs() {
    static QList<std::shared_ptr<Design>> all;
    return all;
}

namespace {
// Turns the clients' 1-based index into the list's 0-based one: with three entries 1 gives list[0]
// and 3 gives list[2], while 0 and 4 raise Subscript instead of reading outside the list.
template <typename T> T &at(QList<T> &list, vb::Long index) {
    if (index < 1 || index > list.size())
        vb::raise(vb::Err::Subscript);
    return list[index - 1];
}
} // namespace

Device::Device() : Dispatch(QStringLiteral("Device")) {
    getProperty("SerialNumber", [this] { return serialNumber; });
    letProperty("SerialNumber", [this](const QString &v) {
        serialNumber = v;
        writes << QStringLiteral("SerialNumber");
    });
    // A value the device refuses, as a framework device refuses a price below zero.
    getProperty("Price", [this] { return price; });
    letProperty("Price", [this](double v) {
        // Raises before anything is stored, so a refused price leaves both the old price and the
        // Writes log as they were.
        if (v < 0)
            vb::raise(vb::Err::InvalidPropertyValue);
        price = v;
        writes << QStringLiteral("Price");
    });
    getProperty("Writes", [this] { return writes.join(','); });
    getProperty("UData", [this](vb::Integer i) {
        if (i < 0 || i > 9)
            vb::raise(vb::Err::Subscript);
        return userData[i];
    });
    letProperty("UData", [this](vb::Integer i, const QString &v) {
        // The bounds match the ten strings that userData is created with; 9 is the last valid
        // index.
        if (i < 0 || i > 9)
            vb::raise(vb::Err::Subscript);
        userData[i] = v;
        writes << QStringLiteral("UData(%1)").arg(i);
    });
}

Item::Item(int rowId, float x, float y) : Dispatch(QStringLiteral("Item")) {
    getProperty("objActual", [this] { return device; });
    // The row and position are captured by value, so they are fixed for the item's life; the
    // device is read through this.
    getProperty("RowID", [rowId] { return vb::Long(rowId); });
    getProperty("X", [x] { return x; });
    getProperty("Y", [y] { return y; });
}

SheetWindow::SheetWindow() : Dispatch(QStringLiteral("SheetWindow")) {
    method("AddNewDeviceByRowID", [this](vb::Long rowId, float x, float y, std::optional<vb::Integer> size) {
        (void)size;
        if (rowId <= 0)
            return std::shared_ptr<Item>(); // Nothing, as for an unknown row
        items << std::make_shared<Item>(rowId, x, y);
        return items.last();
    });
    getProperty("Item", [this](vb::Long i) { return at(items, i); });
    getProperty("Count", [this] { return vb::Long(items.size()); });
}

Design::Design(QString t) : Dispatch(QStringLiteral("Design")), title(std::move(t)) {
    // A new design has one window, so SheetWindows(1) works at once.
    windows << std::make_shared<SheetWindow>();
    getProperty("Title", [this] { return title; });
    letProperty("Title", [this](const QString &v) { title = v; });
    getProperty("SheetWindows", [this](vb::Long i) { return at(windows, i); });
}

// Scratch and Walker draw ids from the same counter, so an id occurs once across both classes.
Scratch::Scratch() : Dispatch(QStringLiteral("Scratch")), id(record().nextId++) {
    getProperty("ID", [this] { return vb::Long(id); });
}

void Scratch::Class_Terminate() {
    record().terminated << QStringLiteral("Scratch %1").arg(id);
}

Walker::Walker() : Dispatch(QStringLiteral("Walker")), m_id(record().nextId++) {
    getProperty("ID", [this] { return vb::Long(m_id); });
    getProperty("ProcessId", [] { return qint64(QCoreApplication::applicationPid()); });
    // The threads of the server's process: the bus is served by its one thread.
    getProperty("ThreadCount", [] {
        // Linux keeps one directory per thread under /proc/self/task, so counting them counts the
        // threads.
        return vb::Long(
            QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    });
    getProperty("Terminated", [] { return record().terminated.join(','); });
    getProperty("Locked", [this] { return m_locked; });
    letProperty("Locked", [this](bool v) { m_locked = v; });
    letProperty("CallerName", [this](const QVariant &v) { m_callerName = v.toString(); });
    method("OpenNewDesign", [] {
        // The size is taken before the append: the first design is "Untitled: 1", and its number
        // is also its DesignSheets index.
        designs() << std::make_shared<Design>(QStringLiteral("Untitled: %1").arg(designs().size() + 1));
        return designs().last();
    });
    getProperty("DesignSheets", [](vb::Long i) { return at(designs(), i); });
    method("TitleOf", [](const std::shared_ptr<Design> &design) {
        return design ? design->title : QStringLiteral("(Nothing)");
    });
    method("NewScratch", [] { return std::make_shared<Scratch>(); });
    method("Echo", [](const QVariant &v) { return v; });
    method("TypeOf", [](const QVariant &v) {
        // An object variable holding Nothing still has the Object type, so it is told apart here
        // from an invalid variant, which is Empty.
        if (v.typeId() == qMetaTypeId<automation::Object>())
            return v.value<automation::Object>().isNothing() ? QStringLiteral("Nothing")
                                                             : QStringLiteral("Object");
        return v.isValid() ? QString::fromLatin1(v.typeName()) : QStringLiteral("Empty");
    });
    method("Add", [](vb::Long a, vb::Long b) { return vb::Long(a + b); });
    method("Greet", [](const QString &name, std::optional<QString> title) {
        return title ? *title + QLatin1Char(' ') + name : name;
    });
    method("Fail",
           [](vb::Long number) { vb::raise(number, QStringLiteral("Failure %1 on request").arg(number)); });
    method("CloseDialog", [](const QVariant &result) {
        // The reply is dropped once it is answered, so a second CloseDialog does nothing.
        if (record().openDialog)
            record().openDialog->finish(result);
        record().openDialog.reset();
    });
    method("AbandonDialog", [] { record().openDialog.reset(); });
}

void Walker::Class_Terminate() {
    record().terminated << QStringLiteral("Walker %1").arg(m_id);
}

Dialog::Dialog() : Dispatch(QStringLiteral("Dialog")) {
    letProperty("FileName", [this](const QString &v) { m_fileName = v; });
    modalMethod("ShowDialog", [this](DeferredReply reply) {
        if (m_fileName.isEmpty()) {
            reply.finish(); // nothing to show: back at once
            return;
        }
        // Kept in the Record and not in the dialog, because the answer is given later by a call on
        // a Walker.
        record().openDialog = reply;
    });
}

void Dialog::Class_Terminate() {
    record().terminated << QStringLiteral("Dialog");
}

} // namespace automationtest
