// xferNet.h - one network definition (a protocol with an address range and an address
// constraint) as it travels between programs by drag and drop: a short record of its own
// under the registered format "KVXfNet", with the address range beside it as plain text.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>

class QMimeData;

namespace kvdesign {

class xferNet {
public:
    // Its two errors, raised without a description of their own.
    enum Error : int {
        errNoProtocolId = 8001, // the record has no protocol identifier
        errNoRecord = 8002,     // no readable "KVXfNet" record in the data
    };
    // A record holds at most this many characters: its length is written in two digits.
    static constexpr int kMaxRecordChars = 99;

    xferNet();

    // The protocol identifier, 1 after creation; raises errNoProtocolId while unset.
    vb::Integer xferNetProtID() const;
    vb::Integer xfNetSubtype() const { return 0; }

    const QString &xfNetLoBound() const { return m_loBound; }
    void setXfNetLoBound(const QString &value) { m_loBound = value; }
    const QString &xfNetHiBound() const { return m_hiBound; }
    void setXfNetHiBound(const QString &value) { m_hiBound = value; }
    const QString &xfNetAddrConstraint() const { return m_addrConstraint; }
    void setXfNetAddrConstraint(const QString &value) { m_addrConstraint = value; }

    // Reads the record from dropped data, which comes from outside the program: anything
    // the format does not allow is refused with errNoRecord and nothing here changes.
    void AssignFromDataObject(const QMimeData &data);
    // Writes the record and the address range as plain text; a definition whose record
    // would pass 99 characters is refused (InvalidPropertyValue) and nothing is written.
    void AssignToDataObject(QMimeData &data) const;
    // Shows "Foo called with " and the number.
    void foo(vb::Long number, const QMimeData &data) const;

    // The record's text, and the MIME type it travels under.
    QString recordText() const;
    static QString mimeType();

private:
    vb::Integer m_protocolId = 1;
    bool m_protocolIdSet = true;
    QString m_loBound;
    QString m_hiBound;
    QString m_addrConstraint;
};

} // namespace kvdesign
