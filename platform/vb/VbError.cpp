/*
 * Creates and throws the suite's runtime errors and holds each thread's current one. raise throws
 * a VbError, whose constructor takes a missing description from errorText and prepares the text
 * for what(). Throwing does not touch the object behind Err::current(); that changes only when
 * someone calls its set or Clear or writes its fields.
 */
#include "platform/vb/VbError.h"

#include <QHash>

namespace vb {

// The emptiness test comes before the move, so description is still whole when it is looked at.
// VbError(13) gets the description "Type mismatch" and the what() text "13: Type mismatch".
VbError::VbError(int number, QString description, QString source)
    : m_number(number), m_description(description.isEmpty() ? errorText(number) : std::move(description)),
      m_source(std::move(source)) {
    // what() returns a pointer into these bytes, so they must live as long as the exception; bytes
    // converted inside what() would be gone on return. The number is filled in first, so a "%1"
    // inside the description is not taken for a place marker.
    m_what = QStringLiteral("%1: %2").arg(m_number).arg(m_description).toUtf8();
}

// Never returns, which lets callers such as Mid use it as a guard with no return statement behind
// it.
void raise(int number, const QString &description, const QString &source) {
    throw VbError(number, description, source);
}

QString errorText(int number) {
    // Built on the first call and only read afterwards, so threads can share it. A new number in
    // Err needs its own row here to get a specific text.
    static const QHash<int, QString> texts = {
        {Err::ReturnWithoutGoSub, "Return without GoSub"},
        {Err::InvalidCall, "Invalid procedure call or argument"},
        {Err::Overflow, "Overflow"},
        {Err::OutOfMemory, "Out of memory"},
        {Err::Subscript, "Subscript out of range"},
        {Err::ArrayLocked, "This array is fixed or temporarily locked"},
        {Err::DivisionByZero, "Division by zero"},
        {Err::TypeMismatch, "Type mismatch"},
        {Err::OutOfStringSpace, "Out of string space"},
        {Err::OutOfStackSpace, "Out of stack space"},
        {Err::SubNotDefined, "Sub or Function not defined"},
        {Err::DllLoad, "Error in loading DLL"},
        {Err::Internal, "Internal error"},
        {Err::BadFileName, "Bad file name or number"},
        {Err::FileNotFound, "File not found"},
        {Err::BadFileMode, "Bad file mode"},
        {Err::FileAlreadyOpen, "File already open"},
        {Err::DeviceIo, "Device I/O error"},
        {Err::FileExists, "File already exists"},
        {Err::DiskFull, "Disk full"},
        {Err::InputPastEnd, "Input past end of file"},
        {Err::BadRecordNumber, "Bad record number"},
        {Err::TooManyFiles, "Too many files"},
        {Err::DeviceUnavailable, "Device unavailable"},
        {Err::PermissionDenied, "Permission denied"},
        {Err::DiskNotReady, "Disk not ready"},
        {Err::RenameAcrossDrives, "Can't rename with different drive"},
        {Err::PathFileAccess, "Path/File access error"},
        {Err::PathNotFound, "Path not found"},
        {Err::ObjectNotSet, "Object variable or With block variable not set"},
        {Err::ForNotInitialized, "For loop not initialized"},
        {Err::InvalidPattern, "Invalid pattern string"},
        {Err::InvalidUseOfNull, "Invalid use of Null"},
        {Err::ControlArrayElementMissing, "Control array element doesn't exist"},
        {Err::ObjectAlreadyLoaded, "Object already loaded"},
        {Err::InvalidPropertyValue, "Invalid property value"},
        {Err::InvalidPropertyIndex, "Invalid property array index"},
        {Err::ObjectRequired, "Object required"},
        {Err::CantCreateObject, "ActiveX component can't create object"},
        {Err::NoSuchMember, "Object doesn't support this property or method"},
        {Err::Automation, "Automation error"},
        {Err::NamedArgumentNotFound, "Named argument not found"},
        {Err::ArgumentNotOptional, "Argument not optional"},
        {Err::WrongArgumentCount, "Wrong number of arguments or invalid property assignment"},
        {Err::DuplicateKey, "This key is already associated with an element of this collection"},
        {Err::InvalidPicture, "Invalid picture"},
        {Err::Printer, "Printer error"},
    };
    const auto it = texts.constFind(number);
    // The found text is returned by value, so callers hold their own QString and cannot change the
    // table through it.
    return it != texts.constEnd() ? *it : QStringLiteral("Application-defined or object-defined error");
}

// The reference is to the calling thread's own object, which starts with Number 0 and ends with
// the thread. Another thread calling this gets a different object, so an error set in one is not
// seen in the other.
ErrObject &Err::current() {
    thread_local ErrObject error;
    return error;
}

} // namespace vb
