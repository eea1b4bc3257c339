// TestClasses.h - automation classes of the test server. Walker stands in for a design
// application's class: it opens designs whose sheet windows hold items with devices,
// so that clients walk from object to object; Dialog stands in for a modal server
// method answered when its window closes.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace automationtest {

using automation::DeferredReply;
using automation::Dispatch;

// Program-wide record of what happened, read by clients through Walker.
struct Record {
    QStringList terminated;                  // "Walker 3", "Scratch 5", ...
    std::optional<DeferredReply> openDialog; // the answer ShowDialog owes
    int nextId = 1;
};
Record &record();

class Device : public Dispatch {
public:
    Device();
    QString serialNumber;
    double price = 0;
    QStringList userData = QStringList(10, QString());
    QStringList writes; // the members let, in the order the lets arrived
};

class Item : public Dispatch {
public:
    Item(int rowId, float x, float y);
    std::shared_ptr<Device> device = std::make_shared<Device>();
};

class SheetWindow : public Dispatch {
public:
    SheetWindow();
    QList<std::shared_ptr<Item>> items;
};

class Design : public Dispatch {
public:
    explicit Design(QString title);
    QString title;
    QList<std::shared_ptr<SheetWindow>> windows;
};

// An object that the server does not keep: it ends when its client lets go.
class Scratch : public Dispatch {
public:
    Scratch();
    void Class_Terminate() override;
    int id;
};

class Walker : public Dispatch {
public:
    Walker();
    void Class_Terminate() override;

private:
    int m_id;
    bool m_locked = false;
    QString m_callerName;
};

class Dialog : public Dispatch {
public:
    Dialog();
    void Class_Terminate() override;

private:
    QString m_fileName;
};

// The designs are the server's own, as a design application's open designs are.
QList<std::shared_ptr<Design>> &designs();

} // namespace automationtest
