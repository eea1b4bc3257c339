// DXF.cpp - the automation class over the program's one viewer window.
#include "dxf/server/DXF.h"

#include "dxf/DxfLineReader.h"
#include "dxf/server/modKVDXFImport.h"
#include "dxf/viewer/frmImport.h"
#include "foundation/TempNames.h"
#include "platform/vb/VbError.h"

#include <QFile>

namespace kvdxf {

DXF::DXF(ImportServer &server) : Dispatch(QStringLiteral("DXF")), m_server(server) {
    getProperty("CallerName", [this] { return CallerName(); });
    letProperty("CallerName", [this](const QVariant &value) { setCallerName(value); });
    modalMethod("ShowDialog", [this](automation::DeferredReply reply) { ShowDialog(std::move(reply)); });
    getProperty("strBmpFileName", [this] { return strBmpFileName(); });
    letProperty("strDXFFileName", [this](const QString &name) { strDXFFileName(name); });
}

DXF::~DXF() {
    // An object can end without Class_Terminate (its process ending while a caller held
    // it): the viewer it showed must not pass to a later object at the same address.
    m_server.callerGone(this);
}

void DXF::ShowDialog(automation::DeferredReply reply) {
    if (m_dxfFileName.isEmpty()) {
        reply.finish();
        return;
    }
    // One viewer serves every caller: while it is shown for one, another would take
    // it over in the middle of that caller's import.
    if (m_server.dialogShowing() || m_server.viewerInUseStandalone())
        vb::raise(vb::Err::Automation, QStringLiteral("The DXF viewer is already open for another caller."),
                  modKVDXFImport::kProgId);
    // The file name reaches the viewer only when it loads: a viewer still loaded from an
    // earlier ShowDialog shows its drawing again. A file that cannot be read is the
    // caller's error, not a message box that waits for a person.
    if (!m_server.viewerWindow())
        DxfLineReader::checkReadable(m_dxfFileName);
    m_server.showViewerModal(this, m_dxfFileName, std::move(reply));
}

QString DXF::strBmpFileName() {
    // Only the drawing this object's ShowDialog showed: never the one the user opened by
    // hand, nor another caller's.
    frmImport *viewer = m_server.viewerWindow();
    if (!viewer || m_server.viewerCaller() != this || !viewer->booPictureLoaded() ||
        viewer->booImportCancel()) {
        m_bmpFileName.clear();
        return m_bmpFileName;
    }
    const QString path = kv::NewTempFileName();
    try {
        viewer->viewer().SaveBitmap(path);
    } catch (const vb::VbError &) {
        QFile::remove(path); // the empty name is of no use to anyone
        throw;
    }
    m_bmpFileName = path;
    return m_bmpFileName;
}

void DXF::Class_Terminate() {
    // Releasing an object unloads only what it opened: the user's own viewer and one
    // shown for another caller stay.
    if (m_server.viewerCaller() != this)
        return;
    m_server.unloadAllForms();
}

} // namespace kvdxf
