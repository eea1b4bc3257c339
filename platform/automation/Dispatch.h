// Dispatch.h - the base of every automation class on the server side: a table of
// members reached by name without regard to case (methods, property gets and lets, and
// modal methods answered later), each taking Variants that are converted to the C++
// types of its function the way the language runtime converts them.
//
//     class Splash : public automation::Dispatch {
//     public:
//         Splash() {
//             letProperty("StatusMsg", [this](const QString &text) { ... });
//             method("ShowSplash", [this] { return ShowSplash(); });
//         }
//     };
//
// Parameter types: QString, bool, vb::Integer, vb::Long, qint64, double, float,
// QDateTime, QVariant (anything), automation::Object (an object of another process),
// std::shared_ptr<T> for T derived from Dispatch (an object of this server handed back),
// and std::optional of any of them for trailing optional parameters. Results: the same
// types, void (Empty), or std::shared_ptr<T> to hand out an object of this server.
#pragma once

#include "platform/automation/DeferredReply.h"
#include "platform/automation/Object.h"
#include "platform/automation/Wire.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace automation {

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;

} // namespace automation

Q_DECLARE_METATYPE(automation::DispatchPtr)

namespace automation {

class Dispatch {
public:
    using Invoker = std::function<QVariant(const QVariantList &)>;
    using ModalInvoker = std::function<void(const QVariantList &, DeferredReply)>;

    virtual ~Dispatch();
    Dispatch(const Dispatch &) = delete;
    Dispatch &operator=(const Dispatch &) = delete;

    // The class's name for error texts ("Splash").
    const QString &className() const { return m_className; }

    // Late binding: run a member by name (case-blind) as method, get or let. The value of
    // a let is the last argument. Errors: 438 no such member or not of that kind, 450 a
    // wrong count of arguments, 13 an argument of a type that does not convert.
    QVariant invoke(const QString &member, int kind, const QVariantList &args);
    // True when the member is a modal method, to be run through invokeModal.
    bool isModal(const QString &member) const;
    void invokeModal(const QString &member, const QVariantList &args, DeferredReply reply);

    // COM's Class_Terminate: run once when the last reference to the object goes,
    // whether its client released it or left the bus, just before it is destroyed.
    virtual void Class_Terminate() {}

protected:
    explicit Dispatch(QString className);

    template <typename F> void method(const QString &name, F f) {
        entry(name).call = makeInvoker(std::move(f));
    }
    template <typename F> void getProperty(const QString &name, F f) {
        entry(name).get = makeInvoker(std::move(f));
    }
    template <typename F> void letProperty(const QString &name, F f) {
        entry(name).let = makeInvoker(std::move(f));
    }
    // A method that answers later: f takes a DeferredReply first, then its arguments,
    // and calls reply.finish(result) (or reply.fail) when it is done, e.g. when its
    // window closes. The client waits without a timeout.
    template <typename F> void modalMethod(const QString &name, F f) {
        entry(name).modal = makeModalInvoker(std::move(f));
    }
    // The members a data object takes from its data (a record's fields): a name missing
    // from the table goes to handler with the kind and the raw arguments (for a let the
    // value last). The handler raises 438 for a name its data does not know either.
    using NamedMembers = std::function<QVariant(const QString &name, int kind, const QVariantList &args)>;
    void otherMembers(NamedMembers handler) { m_otherMembers = std::move(handler); }

private:
    struct Member {
        QString name;
        Invoker call, get, let;
        ModalInvoker modal;
    };
    Member &entry(const QString &name);
    const Member &find(const QString &name) const;
    [[noreturn]] void noSuchMember(const QString &name) const;

    // --- the conversions of arguments and results ---
    template <typename T> struct IsOptional : std::false_type {};
    template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
    template <typename T> struct IsSharedPtr : std::false_type {};
    template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

    template <typename F> struct Signature : Signature<decltype(&F::operator())> {};
    template <typename C, typename R, typename... A> struct Signature<R (C::*)(A...) const> {
        using Result = R;
        using Args = std::tuple<std::decay_t<A>...>;
    };
    template <typename C, typename R, typename... A> struct Signature<R (C::*)(A...)> {
        using Result = R;
        using Args = std::tuple<std::decay_t<A>...>;
    };

    static bool isObjectValue(const QVariant &v);
    static void checkNotObject(const QVariant &v);

    template <typename T> static T convert(const QVariant &v) {
        if constexpr (IsOptional<T>::value) {
            return convert<typename T::value_type>(v);
        } else if constexpr (std::is_same_v<T, QVariant>) {
            return v;
        } else if constexpr (std::is_same_v<T, Object>) {
            if (v.typeId() == qMetaTypeId<Object>())
                return v.value<Object>();
            if (v.typeId() == qMetaTypeId<DispatchPtr>() && !v.value<DispatchPtr>())
                return Object();
            vb::raise(vb::Err::TypeMismatch);
        } else if constexpr (IsSharedPtr<T>::value) {
            using Target = typename T::element_type;
            if (v.typeId() == qMetaTypeId<Object>() && v.value<Object>().isNothing())
                return nullptr;
            if (v.typeId() != qMetaTypeId<DispatchPtr>())
                vb::raise(vb::Err::TypeMismatch);
            const DispatchPtr p = v.value<DispatchPtr>();
            if (!p)
                return nullptr;
            auto typed = std::dynamic_pointer_cast<Target>(p);
            if (!typed)
                vb::raise(vb::Err::TypeMismatch);
            return typed;
        } else {
            checkNotObject(v);
            if constexpr (std::is_same_v<T, QString>)
                return vb::CStr(v);
            else if constexpr (std::is_same_v<T, bool>)
                return vb::CBool(v);
            else if constexpr (std::is_same_v<T, vb::Integer>)
                return vb::CInt(v);
            else if constexpr (std::is_same_v<T, vb::Long>)
                return vb::CLng(v);
            else if constexpr (std::is_same_v<T, qint64>)
                return toInt64(v);
            else if constexpr (std::is_same_v<T, double>)
                return vb::CDbl(v);
            else if constexpr (std::is_same_v<T, float>)
                return vb::CSng(vb::CDbl(v));
            else if constexpr (std::is_same_v<T, QDateTime>)
                return toDateTime(v);
            else
                static_assert(sizeof(T) == 0,
                              "an automation member takes a parameter type it cannot convert");
        }
    }
    static QDateTime toDateTime(const QVariant &v);
    static qint64 toInt64(const QVariant &v);

    template <typename R> static QVariant result(R &&r) {
        using T = std::decay_t<R>;
        if constexpr (IsSharedPtr<T>::value)
            return QVariant::fromValue(DispatchPtr(std::forward<R>(r)));
        else if constexpr (std::is_same_v<T, QVariant>)
            return r;
        else
            return QVariant::fromValue(std::forward<R>(r));
    }

    template <typename Args> static constexpr int requiredCount() {
        return requiredCountOf<Args>(std::make_index_sequence<std::tuple_size_v<Args>>{});
    }
    template <typename Args, std::size_t... I>
    static constexpr int requiredCountOf(std::index_sequence<I...>) {
        int required = 0, index = 0;
        ((index++, required = IsOptional<std::tuple_element_t<I, Args>>::value ? required : index), ...);
        return required;
    }

    static void checkCount(qsizetype given, int required, int total);

    template <typename Args, typename F, std::size_t... I>
    static decltype(auto) apply(F &f, const QVariantList &args, qsizetype offset, std::index_sequence<I...>) {
        return f(argument<std::tuple_element_t<I, Args>>(args, offset + qsizetype(I))...);
    }
    template <typename T> static T argument(const QVariantList &args, qsizetype index) {
        if constexpr (IsOptional<T>::value) {
            if (index >= args.size() || !args[index].isValid())
                return std::nullopt;
        }
        return convert<T>(args[index]);
    }

    template <typename F> static Invoker makeInvoker(F f) {
        using S = Signature<F>;
        using Args = typename S::Args;
        constexpr int total = int(std::tuple_size_v<Args>);
        constexpr int required = requiredCount<Args>();
        return [f = std::move(f)](const QVariantList &args) mutable -> QVariant {
            checkCount(args.size(), required, total);
            if constexpr (std::is_void_v<typename S::Result>) {
                apply<Args>(f, args, 0, std::make_index_sequence<total>{});
                return {};
            } else {
                return result(apply<Args>(f, args, 0, std::make_index_sequence<total>{}));
            }
        };
    }

    template <typename F> static ModalInvoker makeModalInvoker(F f) {
        using S = Signature<F>;
        using All = typename S::Args;
        static_assert(std::is_same_v<std::tuple_element_t<0, All>, DeferredReply>,
                      "a modal method takes a DeferredReply first");
        using Args = decltype(dropFirst(std::declval<All>()));
        constexpr int total = int(std::tuple_size_v<Args>);
        constexpr int required = requiredCount<Args>();
        return [f = std::move(f)](const QVariantList &args, DeferredReply reply) mutable {
            checkCount(args.size(), required, total);
            auto bound = [&](auto &&...a) { return f(reply, std::forward<decltype(a)>(a)...); };
            apply<Args>(bound, args, 0, std::make_index_sequence<total>{});
        };
    }
    template <typename First, typename... Rest>
    static std::tuple<Rest...> dropFirst(std::tuple<First, Rest...>);

    QString m_className;
    QHash<QString, Member> m_members; // keyed by the lower-case name
    NamedMembers m_otherMembers;
};

} // namespace automation
