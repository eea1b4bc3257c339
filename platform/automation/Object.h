// Object.h - the client side of late binding: an object that lives in another process,
// reached through the session bus (a VB `Object` variable). Copies share one reference;
// the server's object is released when the last copy goes or release() is called on it.
//
//     automation::Object splash = automation::CreateObject("KVSplash.Splash");
//     splash.let("Phrase", "Planning your network");
//     splash.call("ShowSplash");
//     automation::Object sheet = design.call("OpenNewDesign").value<automation::Object>();
//     automation::PendingCall written = device.asyncLet("SerialNumber", "SN-1"); // no wait
//     written.result(); // its answer: raises what the let raised
//
// Every failure is a vb::VbError: 429 the class cannot be created, 462 the server has
// gone, 91 a member used on Nothing, and whatever the server's member raised (438 no
// such member, 450 wrong number of arguments, 13 type mismatch, or its own numbers).
#pragma once

#include "platform/vb/VbError.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

namespace automation {

class PendingCall;

class Object {
public:
    Object() = default; // Nothing

    bool isNothing() const { return !d; }

    // Property get, property let and method call by member name (case-blind on the
    // server). Ordinary calls wait for the answer with the bus's default timeout.
    QVariant get(const QString &member, const QVariantList &args = {}) const;
    void let(const QString &member, const QVariant &value, const QVariantList &args = {}) const;
    QVariant call(const QString &member, const QVariantList &args = {}) const;

    // The same get and let without waiting: the call goes out at once and its answer is
    // taken from the pending call later. Calls of one client reach the server in the
    // order they were made, so several lets can be on their way together. A member used
    // on Nothing and an argument the wire cannot carry fail at once, as above.
    PendingCall asyncGet(const QString &member, const QVariantList &args = {}) const;
    PendingCall asyncLet(const QString &member, const QVariant &value, const QVariantList &args = {}) const;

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
    friend class PendingCall;
    struct Reference;
    QVariant invoke(const QString &member, int kind, const QVariantList &args, bool modal) const;
    QDBusMessage invokeMessage(const QString &member, int kind, const QVariantList &args) const;
    // The value of an answer to invokeMessage, or its error as a vb::VbError.
    QVariant answer(const QDBusMessage &reply) const;
    std::shared_ptr<Reference> d;
};

// The answer still to come of a get or let sent without waiting.
class PendingCall {
public:
    // Waits for the answer when it has not come yet (with the bus's default timeout, as a
    // blocking call does) and returns the value of the get, or an empty value for a let.
    // The member's error, or 462 when the server has gone, is raised here as a vb::VbError.
    // Copies share the answer. A get whose answer is an object holds a reference of the
    // server's until its result has been taken, so such answers are always collected.
    QVariant result() const;
    bool isFinished() const { return m_answer->call.isFinished(); }
    // Which member it called, for the messages of the caller.
    const QString &member() const { return m_member; }

private:
    friend class Object;
    struct Answer {
        QDBusPendingCall call;
        bool taken = false;
        QVariant value;
        std::optional<vb::VbError> error;
    };
    PendingCall(Object target, QString member, const QDBusPendingCall &call)
        : m_target(std::move(target)), m_member(std::move(member)),
          m_answer(std::make_shared<Answer>(Answer{call, false, {}, {}})) {}
    Object m_target; // the answer's objects belong to the same connection and server
    QString m_member;
    std::shared_ptr<Answer> m_answer;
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
