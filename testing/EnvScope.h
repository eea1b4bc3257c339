// EnvScope.h - an environment variable set (or cleared) for one scope and put back as
// it was when the scope ends.
#pragma once

#include <QByteArray>
#include <optional>

namespace kvtest {

class EnvScope {
public:
    // Sets the variable to `value`, or clears it for std::nullopt.
    EnvScope(const char *name, std::optional<QByteArray> value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvScope() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvScope(const EnvScope &) = delete;
    EnvScope &operator=(const EnvScope &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace kvtest
