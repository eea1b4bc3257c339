// VbError.h - the one exception type of the suite: an error with the language
// runtime's number, description and source, and the runtime's current error (Err).
#pragma once

#include <QString>
#include <exception>

namespace vb {

// The runtime's error numbers, each named once here: code raises and tests them by
// name (vb::Err::TypeMismatch), never by the bare number. Other layers' own lists (the
// engine's in platform/dao, the framework's) refer to these names.
namespace Err {
enum Number : int {
    ReturnWithoutGoSub = 3,
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    Subscript = 9,
    ArrayLocked = 10,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStringSpace = 14,
    OutOfStackSpace = 28,
    SubNotDefined = 35,
    DllLoad = 48,
    Internal = 51,
    BadFileName = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIo = 57,
    FileExists = 58,
    DiskFull = 61,
    InputPastEnd = 62,
    BadRecordNumber = 63,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    RenameAcrossDrives = 74,
    PathFileAccess = 75,
    PathNotFound = 76,
    ObjectNotSet = 91,
    ForNotInitialized = 92,
    InvalidPattern = 93,
    InvalidUseOfNull = 94,
    InvalidFileFormat = 321,
    ControlArrayElementMissing = 340,
    ObjectAlreadyLoaded = 360,
    InvalidPropertyValue = 380,
    InvalidPropertyIndex = 381,
    ObjectRequired = 424,
    CantCreateObject = 429,
    NoSuchMember = 438,
    Automation = 440,
    NamedArgumentNotFound = 448,
    ArgumentNotOptional = 449,
    WrongArgumentCount = 450,
    DuplicateKey = 457,
    ServerUnavailable = 462,
    InvalidPicture = 481,
    Printer = 482,
};
} // namespace Err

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

namespace Err {
// The current error of this thread (programs have one user-interface thread).
ErrObject &current();
} // namespace Err

} // namespace vb
