// ConnectionRules.h - where the framework asks the connection rules: whether two ports
// may be joined by a media, whether a port can start one, and which media a port takes.
// The connection-rules library installs its engine here; while none is installed every
// join is allowed, so that sheets can be built and read before rules exist.
//
// Answers carry a rules message: a severity letter and a number, then " - " and the
// number again, " - " and a remedy code (a RemedyCode of the device database, 0 for
// none), " - " and the description: "E0 - 0 - 0 - ..." allowed, "W..." allowed only with
// an adaptor device, "E..." refused.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace kvf {

class FrameworkDevice;
class FrameworkPort;

struct RuleVerdict {
    bool allowed = true;
    QString message;
    bool needsAdaptor() const { return message.startsWith(QLatin1Char('W')); }
};

class ConnectionRules {
public:
    virtual ~ConnectionRules() = default;
    // Whether from may be joined to `to` by a media of type and subtype; to nullptr asks
    // whether from can start such a media at all.
    virtual RuleVerdict judge(const FrameworkPort &from, const FrameworkPort *to, int mediaType,
                              int mediaSubtype) = 0;
    // The media a port takes: 4 header bytes, then records [n, media type, n subtype
    // codes]; a code of 128 and more means subtype (code - 128) with an adaptor.
    virtual QByteArray compatibilityDescriptor(const FrameworkPort &port) = 0;
    // Whether the rules can validate the networks of a device (FrameworkDevice.IsAMC).
    virtual bool canValidate(const FrameworkDevice &) { return false; }
};

// The installed rules (nullptr: none).
void setConnectionRules(std::shared_ptr<ConnectionRules> rules);
std::shared_ptr<ConnectionRules> connectionRules();

// The message of an allowed join when no rules are installed.
QString allowedMessage();

// One record of a media compatibility descriptor: a media type and the subtypes a port
// takes, each directly or only with an adaptor device.
struct MediaCompatibility {
    int mediaType = 0;
    struct Subtype {
        int subtype = 0;
        bool withAdaptor = false;
    };
    QList<Subtype> subtypes;
};

// Reads a descriptor (outside input): the 4 header bytes are skipped; a record whose
// count runs past the end stops the read, and the records before it are kept.
QList<MediaCompatibility> readCompatibilityDescriptor(const QByteArray &descriptor);
// The descriptor of records, with a zeroed header.
QByteArray writeCompatibilityDescriptor(const QList<MediaCompatibility> &records);

} // namespace kvf
