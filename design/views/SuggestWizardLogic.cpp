// SuggestWizardLogic.cpp - the steps of the Device Suggestion Wizard and its search.
#include "design/views/SuggestWizardLogic.h"

#include "design/model/States.h"
#include "design/views/PortCounting.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QVariantList>

namespace kvdesign {

// Runs a seven-step wizard that ends in a search of the device database, holding its state apart
// from the window. Next stores the current step's choice, initScreen prepares the following step,
// and showState has the window paint it; arriving at step 7 runs the search inside the same call.
// While searching, the window's events are let run between rows, so the click and close handlers
// can be entered in the middle of the loop. They then only set flags, which the loop and
// SetupScreenSeven act on. Form_Load has to come first, since it fills the captions and the vendor
// list.
SuggestWizardUi::~SuggestWizardUi() = default;

namespace {

// The message and the status line of each step on arrival.
constexpr int kStatusText[SuggestWizardLogic::kSteps] = {3499, 3501, 3503, 3505, 3507, 3514, 3509};
// Both tables are read at step - 1: step 6 shows message 3513 and status 3514.
constexpr int kMessageText[SuggestWizardLogic::kSteps] = {3496, 3500, 3502, 3504, 3506, 3513, 3508};

// For the trace line only; the query receives the same values bound to its markers.
QString joinedForLog(const QVariantList &values) {
    QStringList texts;
    for (const QVariant &value : values)
        texts.append(value.toString());
    return texts.join(QStringLiteral(", "));
}

} // namespace

SuggestWizardLogic::SuggestWizardLogic(QString deviceDatabase, SuggestWizardUi &ui, States *states)
    : m_deviceDatabase(std::move(deviceDatabase)), m_ui(ui), m_states(states) {}

// The chosen text is compared with the DeviceCategory column, so an entry must match the
// database's spelling, letter case aside. The list is built on the first call and then shared.
const QStringList &SuggestWizardLogic::deviceTypes() {
    static const QStringList types = {"ATM_SWITCH",
                                      "BROUTER",
                                      "DSU_MUX",
                                      "ETHER_SWITCH",
                                      "ETHERNET_BRIDGE",
                                      "FDDI CONCENTRATOR",
                                      "FDDI/CDDI CONCENTRATOR",
                                      "HUB",
                                      "MODEM_MUX",
                                      "MUX",
                                      "REPEATER",
                                      "ROUTER",
                                      "TOKENRING_BRIDGE",
                                      "TR_SWITCH",
                                      "TRANSCEIVER"};
    return types;
}

const QStringList &SuggestWizardLogic::logicalProtocols() {
    static const QStringList protocols = {"802.3", "802.5", "ATM-UNI", "ATM-NNI", "CDDI", "FDDI"};
    return protocols;
}

// The comparison is exact, so the names must be those of logicalProtocols. For the protocols that
// skip step 5 the first entry is taken without asking: "802.5" gives "TOKENRING". An unknown or
// empty name gives an empty list.
QStringList SuggestWizardLogic::physicalProtocols(const QString &logicalProtocol) {
    if (logicalProtocol == QLatin1String("802.3"))
        return {"10BASE2",  "10BASE5",     "10BASET",      "10BASEFB", "10BASEFL",
                "100BASET", "100VGAnyLAN", "AUI-Ethernet", "FOIRL"};
    if (logicalProtocol == QLatin1String("ATM-UNI") || logicalProtocol == QLatin1String("ATM-NNI"))
        return {"E1", "OC3", "OC12", "STM-1", "STM-4", "STS-3", "T1 (DS-1)", "T3 (DS-3)", "TAXI"};
    if (logicalProtocol == QLatin1String("802.5"))
        return {"TOKENRING"};
    if (logicalProtocol == QLatin1String("FDDI") || logicalProtocol == QLatin1String("CDDI"))
        return {logicalProtocol};
    return {};
}

void SuggestWizardLogic::setWorking() {
    if (m_states)
        m_states->SetState(ST_Working);
}

void SuggestWizardLogic::toBaseState() {
    if (m_states)
        m_states->ResetToBaseState();
}

void SuggestWizardLogic::Form_Load() {
    // This state is not ended here; Form_Activate goes back to the base state.
    setWorking();
    strCancelCaption = kv::GetResString(2004);
    strStopCaption = kv::GetResString(3491);
    cancelCaption = strCancelCaption;
    intStep = 1;
    booChassisOnly = true;
    chassisOnlyChosen = true;
    initScreen(1);
    FillUpVendorList();
    m_ui.showState();
}

void SuggestWizardLogic::Form_Activate() {
    // An activation may arrive while a search lets events run, and must not end the working state
    // early.
    if (!m_searching)
        toBaseState();
}

// List2 and vendorSelected are parallel lists and have to grow together, since chosenVendors pairs
// them by index.
void SuggestWizardLogic::FillUpVendorList() {
    List2 = {kv::GetResString(3515)};
    vendorSelected = {true};
    m_ui.showState(); // "ALL VENDORS" stands even when the table cannot be read
    dao::Database db = dao::OpenDeviceDatabaseToRead(m_deviceDatabase);
    dao::Recordset vendors = db.OpenRecordset(
        QStringLiteral("SELECT ManufacturerName FROM product_family ORDER BY ManufacturerName"),
        dao::dbOpenSnapshot);
    for (; !vendors.Eof(); vendors.MoveNext()) {
        List2.append(vendors[QStringLiteral("ManufacturerName")].Value().toString());
        vendorSelected.append(false);
    }
}

// Keeps "ALL VENDORS" and single vendors from being selected together. The clicked entry's own
// flag is not set here; the window hands it over in vendorSelected. With entry 0 set and entry 2
// newly chosen, a click on 2 clears entry 0; a click on 0 clears all the others.
void SuggestWizardLogic::List2_Click(int index) {
    if (index < 0 || index >= vendorSelected.size())
        return;
    if (index == 0) {
        for (qsizetype i = 1; i < vendorSelected.size(); ++i)
            vendorSelected[i] = false;
    } else {
        vendorSelected[0] = false;
    }
    m_ui.showState();
}

// The vendors the search is narrowed to; none for all vendors. A selection left empty
// counts as all vendors rather than a search that cannot run.
QStringList SuggestWizardLogic::chosenVendors() const {
    QStringList vendors;
    // value gives false for an empty list, so a list not yet filled also ends as no narrowing.
    if (vendorSelected.value(0))
        return vendors;
    for (qsizetype i = 1; i < vendorSelected.size() && i < List2.size(); ++i)
        if (vendorSelected[i])
            vendors.append(List2[i]);
    return vendors;
}

// These protocols have just one entry in physicalProtocols, so step 5 would offer no choice. A
// protocol that gains a second entry there must be taken out here.
bool SuggestWizardLogic::skipsPhysicalStep() const {
    return strLogicalProtocol == QLatin1String("FDDI") || strLogicalProtocol == QLatin1String("CDDI") ||
           strLogicalProtocol == QLatin1String("802.5");
}

// Takes a step from 1 to kSteps, unchecked, as it indexes the text tables. It changes state only;
// the callers paint afterwards.
void SuggestWizardLogic::initScreen(int step) {
    intStep = step;
    backEnabled = step > 1;
    lblMessage[step - 1] = kv::GetResString(kMessageText[step - 1]);
    GuessStatus = kv::GetResString(kStatusText[step - 1]);
    setupStep();
}

void SuggestWizardLogic::setupStep() {
    switch (intStep) {
    case 2:
        // The option goes back to the stored choice, so a change left behind without Next is
        // dropped on return.
        chassisOnlyChosen = booChassisOnly;
        break;
    case 3:
        // Filled on the first visit only, so that going back and forth keeps the selected entry.
        // Step 4 does the same.
        if (List1.isEmpty()) {
            List1 = deviceTypes();
            List1Index = 0;
        }
        break;
    case 4:
        if (lstLogical.isEmpty()) {
            lstLogical = logicalProtocols();
            lstLogicalIndex = 0;
        }
        break;
    case 5:
        // Rebuilt on each arrival because it depends on the logical protocol, which may have
        // changed; the selection therefore returns to the first entry.
        lstPhysical = physicalProtocols(strLogicalProtocol);
        lstPhysicalIndex = lstPhysical.isEmpty() ? -1 : 0;
        break;
    default:
        break;
    }
}

// Reads both fields and reports only the first rule broken. An empty field counts as 0 and is
// refused; 8 to 4 passes the first two tests and is refused with 3495. Equal bounds are allowed.
bool SuggestWizardLogic::readPortRange() {
    intMinPorts = vb::CInt(vb::Val(Text1));
    intMaxPorts = vb::CInt(vb::Val(Text2));
    int refusal = 0;
    if (intMinPorts < 1)
        refusal = 3493;
    else if (intMaxPorts < 1)
        refusal = 3494;
    else if (intMaxPorts < intMinPorts)
        refusal = 3495;
    if (refusal == 0)
        return true;
    m_ui.tell(kv::GetResString(refusal));
    // Only a bad minimum sends the user to Text1; a bad maximum or a reversed range is put right
    // in Text2.
    m_ui.focusOn(refusal == 3493 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
    return false;
}

// False comes only from the port range of step 1 and keeps the wizard where it is.
bool SuggestWizardLogic::storeChoice() {
    switch (intStep) {
    case 1:
        return readPortRange();
    case 2:
        booChassisOnly = chassisOnlyChosen;
        break;
    case 3:
        // With no entry selected the index is -1 and value gives an empty string instead of
        // failing.
        strDeviceCategory = List1.value(List1Index);
        break;
    case 4:
        strLogicalProtocol = lstLogical.value(lstLogicalIndex);
        // Step 5 will not be shown, so its result is set here. Otherwise a physical protocol from
        // an earlier pass, say "10BASET", would remain after a change to "FDDI".
        if (skipsPhysicalStep())
            strPortProtocol = physicalProtocols(strLogicalProtocol).value(0);
        break;
    case 5:
        strPortProtocol = lstPhysical.value(lstPhysicalIndex);
        break;
    // Step 6 has nothing to store: the search reads the vendor flags directly.
    default:
        break;
    }
    return true;
}

void SuggestWizardLogic::cmdNext_Click() {
    // storeChoice stands last because it changes state and may show a message; neither may happen
    // during a search or on the last step.
    if (m_searching || intStep >= kSteps || !storeChoice())
        return;
    // Must follow storeChoice, which has just set the protocol tested here. From step 4, "FDDI"
    // leads to 6 and "802.3" to 5.
    const int next = intStep + (intStep == 4 && skipsPhysicalStep() ? 2 : 1);
    initScreen(next);
    m_ui.showState();
    if (next == kSteps)
        SetupScreenSeven();
}

void SuggestWizardLogic::cmdPrevious_Click() {
    if (m_searching || intStep <= 1)
        return;
    // The search leaves Next switched off, so going back from its step has to switch it on again.
    if (intStep == kSteps)
        nextEnabled = true;
    // Mirrors the jump in cmdNext_Click: from step 6, "FDDI" leads back to 4 and "802.3" to 5.
    initScreen(intStep - (intStep == 6 && skipsPhysicalStep() ? 2 : 1));
    m_ui.showState();
}

void SuggestWizardLogic::cmdCancel_Click() {
    // During a search the button means Stop. The flag is only noted here; the loop sees it before
    // its next row, and the wizard stays open with the results found so far.
    if (m_searching) {
        booStopSearch = true;
        GuessStatus = kv::GetResString(3490);
        m_ui.showState();
        return;
    }
    m_ui.closeWizard();
}

bool SuggestWizardLogic::mayClose() {
    if (!m_searching)
        return true;
    booStopSearch = true;
    m_closeAfterSearch = true;
    return false;
}

void SuggestWizardLogic::SetupScreenSeven() {
    // Searching from here on, so that a close in the events let run now waits for it.
    nextEnabled = false;
    backEnabled = false;
    // Cleared before events are let run, so that a Stop pressed in them is kept and the loop ends
    // before its first row.
    booStopSearch = false;
    m_searching = true;
    m_ui.showState();
    m_ui.letEventsRun();
    setWorking();
    cancelCaption = strStopCaption;
    m_ui.showState();
    try {
        MakeMyGuess();
    } catch (...) {
        // A search that could not run gives the buttons back on the vendor step, from
        // which Next tries again; the error goes on to be reported.
        m_searching = false;
        progressVisible = false;
        cancelCaption = strCancelCaption;
        nextEnabled = true;
        // This also turns Back on again, as the step is above 1.
        initScreen(6);
        toBaseState();
        m_ui.showState();
        if (m_closeAfterSearch)
            m_ui.closeWizard();
        throw;
    }
    // Must be cleared before closeWizard below, or mayClose would still refuse the close.
    m_searching = false;
    backEnabled = true;
    cancelCaption = strCancelCaption;
    toBaseState();
    // The results decide, not whether the search ran to its end: a stopped search with hits gets
    // the same status as a full one.
    if (!results.isEmpty()) {
        resultIndex = 0;
        GuessStatus = kv::GetResString(3510);
    } else {
        GuessStatus = kv::GetResString(3511);
    }
    m_ui.showState();
    if (m_closeAfterSearch)
        m_ui.closeWizard();
}

// The results and the window's rows are emptied together, since resultIndex refers to both. When
// the search raises, the progress bar is hidden by SetupScreenSeven instead.
void SuggestWizardLogic::MakeMyGuess() {
    results.clear();
    resultIndex = -1;
    m_ui.resultsCleared();
    searchCandidates();
    progressVisible = false;
}

void SuggestWizardLogic::searchCandidates() {
    dao::Database db = dao::OpenDeviceDatabaseToRead(m_deviceDatabase);
    QString sql =
        QStringLiteral("SELECT ChassisID, DeviceName, Manufacturer, PartNumber, EmbeddedLinks, "
                       "SlotsDescription FROM chassisObjects WHERE DeviceCategory = ? COLLATE NOCASE");
    // The values must stand in the order of the markers: the category first, then one per vendor.
    // Two vendors give IN (?,?) and three bound values.
    QVariantList values{strDeviceCategory};
    if (const QStringList vendors = chosenVendors(); !vendors.isEmpty()) {
        QStringList marks;
        for (const QString &vendor : vendors) {
            marks.append(QStringLiteral("?"));
            values.append(vendor);
        }
        sql += QStringLiteral(" AND Manufacturer COLLATE NOCASE IN (") + marks.join(QLatin1Char(',')) + u')';
    }
    sql += QStringLiteral(" ORDER BY Manufacturer, DeviceName");
    dao::Recordset rows = db.OpenRecordset(sql, dao::dbOpenSnapshot, values);
    const int count = rows.RecordCount();
    kv::LogTrace(QStringLiteral("Select statement <%1; %2> found %3 records.")
                     .arg(sql, joinedForLog(values))
                     .arg(count));
    // Captures by reference, so each call shows the number of results at that moment.
    const auto matchesText = [&] {
        return kv::GetResString(3512,
                                {QString::number(results.size()), QString::number(count), strDeviceCategory});
    };
    // Leaves before the progress division, which needs a count of at least 1.
    if (count < 1) {
        lblMessage[6] = matchesText();
        m_ui.showState();
        return;
    }
    progressVisible = true;
    progressValue = 0;
    m_ui.showState();
    PortCounter counter(db, strPortProtocol, intMinPorts, intMaxPorts);
    int examined = 0;
    // The stop flag is looked at between rows, so a row once begun is finished and its result
    // kept.
    for (; !rows.Eof() && !booStopSearch; rows.MoveNext()) {
        // Read outside the try block because the handlers below name the device in their log
        // lines.
        const QString name = rows[QStringLiteral("DeviceName")].Value().toString();
        try {
            const qint64 chassisId = rows[QStringLiteral("ChassisID")].Value().toLongLong();
            const QString manufacturer = rows[QStringLiteral("Manufacturer")].Value().toString();
            const int chassisPorts =
                counter.CalculateEmbeddedPorts(rows[QStringLiteral("EmbeddedLinks")].Value().toString());
            SuggestionEntry entry;
            // A chassis whose own ports fit is taken alone and its cards are not looked at. For a
            // range of 8 to 24, a chassis with 12 ports is added at once; one with 4 goes on to
            // the cards, unless only chassis are wanted.
            if (chassisPorts >= intMinPorts && chassisPorts <= intMaxPorts) {
                entry = {name + QStringLiteral(" -- (") + manufacturer + u')', chassisId};
                kv::LogTrace(QStringLiteral("added item %1 to the list... it is %2")
                                 .arg(results.size())
                                 .arg(rows[QStringLiteral("PartNumber")].Value().toString()));
            } else if (!booChassisOnly) {
                const int cardPorts = counter.CalculateCardPorts(
                    rows[QStringLiteral("SlotsDescription")].Value().toString(), chassisPorts);
                // The sum has to fit the range: 4 chassis ports and 8 card ports make 12, which
                // fits 8 to 24. strCardList is read from the counter before the next row uses it
                // again.
                if (chassisPorts + cardPorts >= intMinPorts && chassisPorts + cardPorts <= intMaxPorts)
                    entry = {name + QStringLiteral(" -- (") + manufacturer + QStringLiteral(") with ") +
                                 counter.strCardList,
                             chassisId};
            }
            // The text stays empty unless one of the branches matched; a match is never empty,
            // because the " -- (" part is always added.
            if (!entry.text.isEmpty()) {
                results.append(entry);
                m_ui.resultAdded(entry);
            }
        } catch (const PortTextOutsideFormat &error) {
            kv::LogMessage(
                QStringLiteral("device \"%1\" left out of the suggestions: %2").arg(name, error.reason()));
        } catch (const vb::VbError &error) {
            kv::LogMessage(QStringLiteral("device \"%1\" left out of the suggestions: %2")
                               .arg(name, error.description()));
        } catch (const std::exception &error) {
            kv::LogMessage(QStringLiteral("device \"%1\" left out of the suggestions: %2")
                               .arg(name, QString::fromUtf8(error.what())));
        }
        // Rows left out after an error count as well, so the progress still reaches 100 at the
        // last row.
        ++examined;
        // Multiplied in 64 bits so that a large count cannot overflow. Row 50 of 200 gives 25, row
        // 1 of 3 gives 33.
        progressValue = int(qint64(examined) * 100 / count);
        lblMessage[6] = matchesText();
        m_ui.showState();
        // Here a Stop or a close request can set booStopSearch, which the loop condition tests
        // next. Painting comes first, so the user sees the current count.
        m_ui.letEventsRun();
    }
}

} // namespace kvdesign
