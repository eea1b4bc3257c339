// ConnOptionsLogic.h - what the port-choice dialog (frmConnOptions) shows and answers,
// without a screen: the ports of a device or combined device that can start or end a
// connection of a media, the rules' problem when there are none, the alternative media
// the device takes, and the adaptor devices that would remedy a warning.
#pragma once

#include "platform/framework/PortLists.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"

#include <QList>
#include <QString>

class QWidget;

namespace kvdesign {

class ItemActual;
class States;
class cScreenObject;

// One entry of lstOptions or lstMedia: its text and its item data (a port number, a
// device database row, or a media code).
struct ConnOptionsEntry {
    QString text;
    qint64 itemData = 0;
    bool operator==(const ConnOptionsEntry &) const = default;
};

// The adaptor devices as this dialog uses them (ParseRemedyDevicesToListbox and
// frmRemedy); this base lists none.
class RemedyChooser {
public:
    virtual ~RemedyChooser();
    // The adaptor devices of the device database for a remedy code.
    virtual QList<ConnOptionsEntry> devicesFor(int /*remedyCode*/) { return {}; }
    // The free port of a new adaptor device (database row rowId) joined to item, for the
    // pending connection of the media code, which started at remotePort when this is its
    // end; nullptr when no adaptor was installed. over: the dialog to show above.
    virtual kvf::PortPtr objGetRemedyPort(qint64 /*rowId*/, cScreenObject * /*item*/,
                                          const kvf::PortPtr & /*remotePort*/, vb::Long /*media*/,
                                          QWidget * /*over*/) {
        return nullptr;
    }
};

class ConnOptionsLogic {
public:
    enum Flag { ListPorts = 1, EvaluateAlternatives = 2, ListAdaptors = 4 };

    ConnOptionsLogic(States &states, RemedyChooser &remedies);

    // Begins a use for the start (intMode -1) or the end (1) of a connection.
    void beginStart(ItemActual &dvc, vb::Integer mediaType, vb::Integer mediaSubtype);
    void beginEnd(ItemActual &dvcTarget, const kvf::PortPtr &dvcSourcePort, vb::Integer mediaType,
                  vb::Integer mediaSubtype);
    // Lists what the flags ask for and sets the texts.
    void FreshenDisplay(int flags);
    // A click on an entry of lstMedia.
    void lstMedia_Click(int row);
    // The alternative media (also the Command3 button).
    void loopAltMedia();

    // The port of an entry of lstOptions (port mode); nullptr for none. When ask is set the
    // framework is asked again for the list first, as the start of a connection does.
    kvf::PortPtr portOfEntry(int row, bool ask) const;
    // A new unconfigured port on the surrogate's device.
    kvf::PortPtr NextGreyPort() const;
    vb::Long SelectedMedia() const { return vb::Long(intMedType) * 1000 + intMedSubType; }
    ItemActual *surrogate() const { return m_surrogate; }
    const kvf::PortPtr &sourcePort() const { return m_sourcePort; }

    // What the dialog shows.
    int intMode = -1;
    vb::Integer intMedType = 0, intMedSubType = 0;
    QString caption, frame1, frame4, label1;
    QList<ConnOptionsEntry> options, media;
    int optionsIndex = -1, mediaIndex = -1;
    bool acceptEnabled = false, configureEnabled = true, showAlternatives = true, groupStartLayout = false;
    bool booShowingAdaptors = false;
    // The rules help topic of Explain: the message's number, else one of these two.
    static constexpr int kHelpWithoutNumberSuccess = 12998;
    static constexpr int kHelpWithoutNumber = 12999;
    int lngHelpContext = 0;
    // The last message the framework gave.
    QString message;

private:
    void freshenStart(int flags);
    void freshenEnd(int flags);
    void listPorts(const kvf::FrameworkPortList &list);
    void listAdaptors(const QString &remedyCode);
    void setHelpContext(bool success);
    QString mediaShortName() const;
    kvf::FrameworkPortList askStartList() const;

    States &m_states;
    RemedyChooser &m_remedies;
    ItemActual *m_surrogate = nullptr;
    kvf::DevicePtr m_device;       // kfwPortOwner when a device
    kvf::AggregatePtr m_aggregate; // kfwPortOwner when a combined device
    kvf::PortPtr m_sourcePort;
    vb::Integer m_savedState = 0;
};

} // namespace kvdesign
