// VbError.h - the one exception type of the suite: an error with the language
// runtime's number, description and source, and the runtime's current error (Err).
#pragma once

#include <QString>
#include <exception>

namespace vb {

// Error numbers that code names often.
enum ErrorNumber : int {
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileName = 52,
    errFileNotFound = 53,
    errFileExists = 58,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectNotSet = 91,
    errInvalidUseOfNull = 94,
    errInvalidPropertyValue = 380,
    errNoSuchMember = 438,
    errAutomation = 440,
    errDuplicateKey = 457,
};

class VbError : public std::exception {
public:
    // An empty description takes the runtime's standard text for the number.
    explicit VbError(int number, QString description = {}, QString source = {});

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

[[noreturn]] void raise(int number, const QString &description = {}, const QString &source = {});

// The runtime's standard text for an error number; "Application-defined or
// object-defined error" for numbers it does not know.
QString errorText(int number);

// The runtime's current error, as handlers see it. Number 0 means no error.
struct ErrObject {
    int Number = 0;
    QString Description;
    QString Source;

    void Clear() { *this = ErrObject{}; }
    void set(const VbError &e) {
        Number = e.number();
        Description = e.description();
        Source = e.source();
    }
};

// The current error of this thread (programs have one user-interface thread).
ErrObject &Err();

} // namespace vb
