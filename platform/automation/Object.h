// Object.h - the client side of late binding: an object that lives in another process,
// reached through the session bus (a VB `Object` variable). Copies share one reference;
// the server's object is released when the last copy goes or release() is called on it.
//
//     automation::Object splash = automation::CreateObject("KVSplash.Splash");
//     splash.let("Phrase", "Planning your network");
//     splash.call("ShowSplash");
//     automation::Object sheet = design.call("OpenNewDesign").value<automation::Object>();
//
// Every failure is a vb::VbError: 429 the class cannot be created, 462 the server has
// gone, 91 a member used on Nothing, and whatever the server's member raised (438 no
// such member, 450 wrong number of arguments, 13 type mismatch, or its own numbers).
#pragma once

#include <QDBusConnection>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace automation {

class Object {
public:
    Object() = default; // Nothing

    bool isNothing() const { return !d; }

    // Property get, property let and method call by member name (case-blind on the
    // server). Ordinary calls wait for the answer with the bus's default timeout.
    QVariant get(const QString &member, const QVariantList &args = {}) const;
    void let(const QString &member, const QVariant &value, const QVariantList &args = {}) const;
    QVariant call(const QString &member, const QVariantList &args = {}) const;

    // A call of a modal method (a dialog of the server): asynchronous, without a timeout,
    // running this program's own event loop until the answer comes, as COM's modal loop
    // did. The caller disables its own windows around it when it must.
    QVariant callModal(const QString &member, const QVariantList &args = {}) const;

    // Set obj = Nothing: this copy lets go; the server releases its object when no copy
    // of this reference is left.
    void release() { d.reset(); }

    // Where the object lives: the server's unique bus name and the object's path, and the
    // programmatic identifier of the class it came from (the source of its errors).
    QString busName() const;
    QString path() const;
    QString source() const;

    // A reference to an object of another process that this process does not own (an
    // object handed to a server as an argument): it can be stored and handed on, and it
    // is not released here.
    static Object borrowed(const QDBusConnection &connection, const QString &bus, const QString &path,
                           const QString &source = {});
    // A reference this process owns: released on the server when the last copy goes.
    static Object owned(const QDBusConnection &connection, const QString &bus, const QString &path,
                        const QString &source);

    friend bool operator==(const Object &a, const Object &b) {
        return a.busName() == b.busName() && a.path() == b.path();
    }

private:
    struct Reference;
    QVariant invoke(const QString &member, int kind, const QVariantList &args, bool modal) const;
    std::shared_ptr<Reference> d;
};

// CreateObject: starts the class's server through D-Bus activation when it is not
// running (or reaches the copy the user started by hand) and returns a new instance of
// the class for this client. Error 429 when the class cannot be created.
Object CreateObject(const QString &progId, const QDBusConnection &connection = QDBusConnection::sessionBus());

// The Variant as an object (error 424 "Object required" for anything else; Nothing is
// allowed and gives Nothing).
Object toObject(const QVariant &value);

} // namespace automation

Q_DECLARE_METATYPE(automation::Object)
