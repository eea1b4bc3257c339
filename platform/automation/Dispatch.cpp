/*
 * Looks up the members of an automation object by name and runs them for a client, with helpers
 * that check and convert arguments. Names are compared in small letters. Members entered in the
 * table come first, then an optional catch-all, and only then is the member reported as unknown.
 * Modal members take a separate path, because their answer comes through a DeferredReply instead
 * of a return value.
 */
#include "platform/automation/Dispatch.h"

#include "platform/vb/OleDate.h"

namespace automation {

Dispatch::Dispatch(QString className) : m_className(std::move(className)) {}

Dispatch::~Dispatch() = default;

// Returns the existing entry for a name in any case, so several functions can be set on one
// member; the spelling given last is kept.
Dispatch::Member &Dispatch::entry(const QString &name) {
    Member &m = m_members[name.toLower()];
    m.name = name;
    return m;
}

void Dispatch::noSuchMember(const QString &name) const {
    vb::raise(vb::Err::NoSuchMember,
              QStringLiteral("Object doesn't support this property or method: %1.%2").arg(m_className, name));
}

const Dispatch::Member &Dispatch::find(const QString &name) const {
    const auto it = m_members.constFind(name.toLower());
    if (it == m_members.constEnd())
        noSuchMember(name);
    return *it;
}

QVariant Dispatch::invoke(const QString &member, int kind, const QVariantList &args) {
    const auto found = m_members.constFind(member.toLower());
    if (found == m_members.constEnd() && m_otherMembers) {
        // The catch-all gets the same guards as table members: only the three known kinds, and an
        // assignment must bring a value.
        if (kind != kindCall && kind != kindGet && kind != kindLet)
            vb::raise(vb::Err::InvalidCall);
        if (kind == kindLet && args.isEmpty())
            vb::raise(vb::Err::WrongArgumentCount);
        return m_otherMembers(member, kind, args);
    }
    if (found == m_members.constEnd())
        noSuchMember(member);
    const Member &m = *found;
    // As with COM's late binding, reading a member may run a method of that name and
    // calling one may read a property: a client writes `x = obj.Name` for both.
    switch (kind) {
    case kindCall:
    case kindGet: {
        // A read of a member that has only a call function runs that function, and a call of one
        // that has only a get function reads it. When both are set, the kind asked for wins.
        const Invoker &first = kind == kindCall ? m.call : m.get;
        const Invoker &second = kind == kindCall ? m.get : m.call;
        if (first)
            return first(args);
        if (second)
            return second(args);
        break;
    }
    // Assignment has no such fallback: a member without a let function leaves the switch and is
    // reported as unsupported. A member with only a modal function ends there too, whatever the
    // kind.
    case kindLet:
        if (m.let) {
            if (args.isEmpty())
                vb::raise(vb::Err::WrongArgumentCount);
            m.let(args);
            return {};
        }
        break;
    default:
        vb::raise(vb::Err::InvalidCall);
    }
    noSuchMember(member);
}

// An unknown name gives false rather than an error, so this can be asked before choosing between
// invoke and invokeModal.
bool Dispatch::isModal(const QString &member) const {
    const auto it = m_members.constFind(member.toLower());
    return it != m_members.constEnd() && it->modal;
}

void Dispatch::invokeModal(const QString &member, const QVariantList &args, DeferredReply reply) {
    const Member &m = find(member);
    if (!m.modal)
        noSuchMember(member);
    m.modal(args, std::move(reply));
}

bool Dispatch::isObjectValue(const QVariant &v) {
    return v.typeId() == qMetaTypeId<Object>() || v.typeId() == qMetaTypeId<DispatchPtr>();
}

void Dispatch::checkNotObject(const QVariant &v) {
    if (isObjectValue(v))
        vb::raise(vb::Err::TypeMismatch);
}

// With 1 required and 3 in total, 4 arguments give "4 given, 1 to 3 expected"; when both limits
// are equal, just the one number is shown.
void Dispatch::checkCount(qsizetype given, int required, int total) {
    if (given < required || given > total)
        vb::raise(
            vb::Err::WrongArgumentCount,
            QStringLiteral("Wrong number of arguments or invalid property assignment: %1 given, %2 expected")
                .arg(given)
                .arg(required == total ? QString::number(total)
                                       : QStringLiteral("%1 to %2").arg(required).arg(total)));
}

qint64 Dispatch::toInt64(const QVariant &v) {
    switch (v.typeId()) {
    // These types skip the way through a double, which would turn 9007199254740993 into
    // 9007199254740992.
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong(); // exact: a double holds only 53 bits
    default:
        break;
    }
    const double d = vb::RoundHalfEven(vb::CDbl(v));
    // The upper limit is excluded because 2^63 is one more than the largest qint64, while -2^63
    // fits exactly. Converting a value outside the range would be undefined.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) // NaN fails too
        vb::raise(vb::Err::Overflow);
    return qint64(d);
}

QDateTime Dispatch::toDateTime(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    // Text must be an ISO date once outer blanks are gone; "45000" raises a type mismatch and is
    // not read as a day number.
    case QMetaType::QString: {
        // Dates written as text travel in the ISO form
        const QDateTime when = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!when.isValid())
            vb::raise(vb::Err::TypeMismatch);
        return when;
    }
    default:
        // Everything else counts as a number and is read as an OLE date.
        return vb::FromOleDate(vb::CDbl(v));
    }
}

} // namespace automation
