// DeviceEditLogic.h - what the device editor holds and decides, without a screen: the
// device's fields by page as texts (Yes/No fields as "1" or ""), the ten user fields
// under the design's titles, the ports with their address texts, and the keeping of
// the changes in one step.
#pragma once

#include "design/dialogs/FieldText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <span>

namespace kvf {
class FrameworkDevice;
}

namespace kvdesign {

struct SurrogateProperty;

class DeviceEditLogic {
public:
    enum Page { General, Physical, Asset, System, UserFields, Ports, PageCount };

    struct Field {
        const char *property; // the device property (SurrogateProperties.h); also its control's name
        int caption;          // text number
        FieldKind kind;
        int maxLength; // characters the stored field holds, 0 for no limit
        Page page;
    };
    static std::span<const Field> fields();
    static constexpr int kUserFields = 10;
    // The port members shown as columns after the port's number and protocol.
    static QStringList portMembers();
    static int portMemberCaption(int column);

    explicit DeviceEditLogic(kvf::FrameworkDevice &device);

    QString title() const;
    QString text(int field) const { return m_texts[field]; }
    void setText(int field, const QString &text) { m_texts[field] = text; }
    static int fieldIndex(const QString &property); // -1 when the editor has no such field

    QString userFieldTitle(int n) const { return m_userTitles[n - 1]; } // n from 1
    QString userField(int n) const { return m_user[n - 1]; }
    void setUserField(int n, const QString &text) { m_user[n - 1] = text; }

    int portCount() const { return int(m_ports.size()); }
    QString portName(int row) const { return m_ports[row].name; }
    QString portProtocol(int row) const { return m_ports[row].protocol; }
    QString portText(int row, int column) const { return m_ports[row].texts[column]; }
    void setPortText(int row, int column, const QString &text) { m_ports[row].texts[column] = text; }

    // Checks every changed value and writes them all in one step. False, with the
    // message for the user and (for a refused field) its index, when a value is
    // refused: then nothing has been written.
    bool keep();
    const QString &error() const { return m_error; }
    int errorField() const { return m_errorField; }

private:
    struct PortRow {
        int index; // AnyPort index
        QString name, protocol;
        QStringList texts, loaded;
    };
    void load();
    QString loadedText(const SurrogateProperty &property) const;
    bool addFieldChanges(class ChangeSet &changes);

    kvf::FrameworkDevice &m_device;
    QStringList m_texts, m_loaded;
    QStringList m_user, m_userLoaded, m_userTitles;
    QList<PortRow> m_ports;
    QString m_error;
    int m_errorField = -1;
};

} // namespace kvdesign
