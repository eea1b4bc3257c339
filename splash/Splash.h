// Splash.h - the automation class Splash ("KVSplash.Splash"): a client sets the texts
// through write-only properties and calls ShowSplash; all Splash objects of the process
// drive the one splash window, and releasing any of them closes it.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QString>
#include <QVariant>

namespace kvsplash {

class SplashProgram;

class Splash : public automation::Dispatch {
public:
    explicit Splash(SplashProgram &program);

    // Members, in interface order.
    void StatusMsg(const QString &text);
    void CallingApp(const QVariant &object);
    void Phrase(const QString &text);
    void Ident(const QString &text);
    bool ShowSplash();

    // Unloads the window when it is loaded.
    void Class_Terminate() override;

    // What this object was given (readable by tests only: no member reads them back).
    const QString &statusMsg() const { return strStatusMsg; }
    const QString &phrase() const { return strPhrase; }
    const QString &ident() const { return strIdent; }
    const QVariant &callingApp() const { return objCallingApp; }

private:
    SplashProgram &m_program;
    QString strStatusMsg;
    QVariant objCallingApp;
    QString strPhrase;
    QString strIdent;
};

} // namespace kvsplash
