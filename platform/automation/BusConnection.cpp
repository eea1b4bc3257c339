/*
 * Ties a private libdbus connection to the Qt event loop. libdbus asks through callbacks for
 * sockets to be watched and timeouts to be run, and these become notifiers and timers attached to
 * its own objects. Socket activity lets libdbus read or write, after which deliver pops the
 * finished messages and hands them to the handler. Messages that turn up at other times start a
 * zero-length timer that leads to the same deliver. If connecting fails, the object stays usable
 * but its calls do nothing or report failure.
 */
#include "platform/automation/BusConnection.h"

#include <QPointer>
#include <QSocketNotifier>
#include <dbus/dbus.h>

namespace automation {

namespace {

// The notifiers of one watch: libdbus watches a socket for reading or writing.
struct WatchNotifiers {
    // Either pointer stays empty when libdbus did not ask for that direction.
    std::unique_ptr<QSocketNotifier> read, write;
};

void freeWatchNotifiers(void *data) {
    auto *notifiers = static_cast<WatchNotifiers *>(data);
    // A watch may go while one of its notifiers reports: they end at the next turn.
    for (std::unique_ptr<QSocketNotifier> *n : {&notifiers->read, &notifiers->write})
        if (*n) {
            (*n)->setEnabled(false);
            n->release()->deleteLater();
        }
    delete notifiers;
}

// libdbus may drop a timeout while handling it, that is, inside this timer's own signal, so the
// timer must not be deleted on the spot.
void freeTimer(void *data) {
    static_cast<QTimer *>(data)->deleteLater();
}

QString errorText(const DBusError &error) {
    return QString::fromUtf8(error.message ? error.message : "unknown error");
}

} // namespace

// The shared pointer runs its deleter even for a null pointer, hence the test before the unref.
BusMessage adoptMessage(DBusMessage *message) {
    return BusMessage(message, [](DBusMessage *m) {
        if (m)
            dbus_message_unref(m);
    });
}

BusConnection::BusConnection(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)) {
    m_deliverLater.setSingleShot(true);
    // A zero interval fires on the next turn of the event loop, once the libdbus call that started
    // the timer has returned.
    m_deliverLater.setInterval(0);
    connect(&m_deliverLater, &QTimer::timeout, this, &BusConnection::deliver);

    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other libdbus users in the process, so this object
    // may pop all its messages and has to close it itself.
    m_connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!m_connection) {
        m_error = errorText(error);
        dbus_error_free(&error);
        return;
    }
    // A server whose bus goes away carries on without it, as with QtDBus.
    dbus_connection_set_exit_on_disconnect(m_connection, false);
    m_uniqueName = QString::fromUtf8(dbus_bus_get_unique_name(m_connection));
    // libdbus calls addWatch at once for the watches it already has, so the socket opened above is
    // covered too.
    dbus_connection_set_watch_functions(m_connection, addWatch, removeWatch, toggleWatch, this, nullptr);
    dbus_connection_set_timeout_functions(m_connection, addTimeout, removeTimeout, toggleTimeout, this,
                                          nullptr);
    dbus_connection_set_dispatch_status_function(
        m_connection,
        [](DBusConnection *c, DBusDispatchStatus status, void *data) {
            dispatchStatusChanged(c, status, data);
        },
        this, nullptr);
    // Messages read while the connection was being set up came before the status function was
    // installed and would not be reported. The timer fetches them, and the handler is not called
    // from inside the constructor.
    if (dbus_connection_get_dispatch_status(m_connection) == DBUS_DISPATCH_DATA_REMAINS)
        m_deliverLater.start();
}

BusConnection::~BusConnection() {
    if (!m_connection)
        return;
    // The status callback goes first, since flushing and closing may still change the status and
    // would start a timer on an object being destroyed. The flush then writes out replies still
    // queued, and a private connection must be closed before its last reference is dropped.
    dbus_connection_set_dispatch_status_function(m_connection, nullptr, nullptr, nullptr);
    dbus_connection_flush(m_connection);
    dbus_connection_close(m_connection);
    dbus_connection_set_watch_functions(m_connection, nullptr, nullptr, nullptr, nullptr, nullptr);
    dbus_connection_set_timeout_functions(m_connection, nullptr, nullptr, nullptr, nullptr, nullptr);
    dbus_connection_unref(m_connection);
}

unsigned BusConnection::addWatch(DBusWatch *watch, void *data) {
    auto *self = static_cast<BusConnection *>(data);
    auto *notifiers = new WatchNotifiers;
    const int fd = dbus_watch_get_unix_fd(watch);
    const unsigned flags = dbus_watch_get_flags(watch);
    const bool enabled = dbus_watch_get_enabled(watch);
    if (flags & DBUS_WATCH_READABLE) {
        notifiers->read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifiers->read.get(), &QSocketNotifier::activated, self,
                         [self, watch] { self->handleWatch(watch, DBUS_WATCH_READABLE); });
        // A new notifier starts enabled, so it must take over the watch's state. A socket is
        // writable nearly all the time, and an enabled write notifier with nothing to send would
        // fire without pause.
        notifiers->read->setEnabled(enabled);
    }
    if (flags & DBUS_WATCH_WRITABLE) {
        notifiers->write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        QObject::connect(notifiers->write.get(), &QSocketNotifier::activated, self,
                         [self, watch] { self->handleWatch(watch, DBUS_WATCH_WRITABLE); });
        notifiers->write->setEnabled(enabled);
    }
    // From here the watch owns the notifiers: replacing its data or freeing the watch runs
    // freeWatchNotifiers.
    dbus_watch_set_data(watch, notifiers, freeWatchNotifiers);
    return true;
}

void BusConnection::removeWatch(DBusWatch *watch, void *) {
    dbus_watch_set_data(watch, nullptr, nullptr); // frees the notifiers
}

void BusConnection::toggleWatch(DBusWatch *watch, void *) {
    auto *notifiers = static_cast<WatchNotifiers *>(dbus_watch_get_data(watch));
    if (!notifiers)
        return;
    const bool enabled = dbus_watch_get_enabled(watch);
    for (const std::unique_ptr<QSocketNotifier> *n : {&notifiers->read, &notifiers->write})
        if (*n)
            (*n)->setEnabled(enabled);
}

unsigned BusConnection::addTimeout(DBusTimeout *timeout, void *data) {
    auto *timer = new QTimer(static_cast<BusConnection *>(data));
    // A libdbus timeout recurs until it is disabled or removed, so the timer has to repeat as
    // well.
    timer->setSingleShot(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timeout] { dbus_timeout_handle(timeout); });
    dbus_timeout_set_data(timeout, timer, freeTimer);
    // Starts the timer if the timeout is enabled; a disabled one waits for a later toggle.
    toggleTimeout(timeout, data);
    return true;
}

void BusConnection::removeTimeout(DBusTimeout *timeout, void *) {
    dbus_timeout_set_data(timeout, nullptr, nullptr); // stops and frees the timer
}

void BusConnection::toggleTimeout(DBusTimeout *timeout, void *) {
    auto *timer = static_cast<QTimer *>(dbus_timeout_get_data(timeout));
    if (!timer)
        return;
    // Starting a running timer restarts it with the interval read now, so a changed interval takes
    // effect here too.
    if (dbus_timeout_get_enabled(timeout))
        timer->start(dbus_timeout_get_interval(timeout));
    else
        timer->stop();
}

void BusConnection::dispatchStatusChanged(DBusConnection *, int status, void *data) {
    // Called from inside libdbus, which must not be entered again from here.
    if (status == DBUS_DISPATCH_DATA_REMAINS)
        static_cast<BusConnection *>(data)->m_deliverLater.start();
}

// Handling the watch only moves bytes and queues whole messages; without the deliver that follows
// they would wait for the timer. The handler may destroy this object, so nothing may be touched
// after deliver.
void BusConnection::handleWatch(DBusWatch *watch, unsigned flags) {
    dbus_watch_handle(watch, flags);
    deliver();
}

void BusConnection::deliver() {
    // The loop below empties the queue, so a pending timer has nothing left to do. It is started
    // again if data comes later.
    m_deliverLater.stop();
    // Messages are taken one at a time, outside libdbus's own dispatching: a handler
    // that runs an event loop is handed the next message inside it.
    const QPointer<BusConnection> alive = this;
    // The handler may delete this connection, so the guard is tested before the member is read.
    // After a nested event loop has taken the remaining messages, the outer loop finds the queue
    // empty and ends.
    while (alive && m_connection) {
        DBusMessage *message = dbus_connection_pop_message(m_connection);
        if (!message)
            break;
        // Popping passes a reference to the caller, and adoptMessage gives it back when the last
        // copy goes.
        m_handler(adoptMessage(message));
    }
}

void BusConnection::send(const BusMessage &message) {
    // libdbus takes its own reference while the message is queued, so the caller may drop its copy
    // at once.
    if (m_connection && message)
        dbus_connection_send(m_connection, message.get(), nullptr);
}

// With queue set, a name held by another program gives Queued, and this connection stays in line
// for it; without it the answer is Taken. The error text is filled only when the bus call itself
// fails, not for Taken or a missing connection. Messages that arrive during the wait stay queued
// and reach the handler later through the timer.
BusConnection::NameReply BusConnection::requestName(const QString &name, bool queue, QString *error) {
    if (!m_connection)
        return NameReply::Failed;
    DBusError e;
    dbus_error_init(&e);
    const int reply = dbus_bus_request_name(m_connection, name.toUtf8().constData(),
                                            queue ? 0u : unsigned(DBUS_NAME_FLAG_DO_NOT_QUEUE), &e);
    if (reply < 0) {
        if (error)
            *error = errorText(e);
        dbus_error_free(&e);
        return NameReply::Failed;
    }
    switch (reply) {
    case DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER:
    case DBUS_REQUEST_NAME_REPLY_ALREADY_OWNER:
        return NameReply::Owner;
    case DBUS_REQUEST_NAME_REPLY_IN_QUEUE:
        return NameReply::Queued;
    default:
        return NameReply::Taken;
    }
}

void BusConnection::releaseName(const QString &name) {
    if (!m_connection)
        return;
    DBusError e;
    dbus_error_init(&e);
    dbus_bus_release_name(m_connection, name.toUtf8().constData(), &e);
    dbus_error_free(&e);
}

// False also covers a missing connection and a failed call, so it does not prove that the name is
// free.
bool BusConnection::nameHasOwner(const QString &name) {
    if (!m_connection)
        return false;
    DBusError e;
    dbus_error_init(&e);
    const bool owned = dbus_bus_name_has_owner(m_connection, name.toUtf8().constData(), &e);
    dbus_error_free(&e);
    return owned;
}

// Passing no error object is what keeps libdbus from waiting for the answer; a rule the bus
// rejects therefore goes unnoticed.
void BusConnection::addMatch(const QString &rule) {
    if (m_connection)
        dbus_bus_add_match(m_connection, rule.toUtf8().constData(), nullptr);
}

void BusConnection::removeMatch(const QString &rule) {
    if (m_connection)
        dbus_bus_remove_match(m_connection, rule.toUtf8().constData(), nullptr);
}

} // namespace automation
