// Splash.cpp - the members of the automation class Splash, driving the one splash window.
#include "splash/Splash.h"

#include "foundation/ScreenMetrics.h"
#include "foundation/WindowPlacement.h"
#include "splash/SplashLayout.h"
#include "splash/frmSplash.h"
#include "splash/modSplash.h"

#include <QLabel>

namespace kvsplash {

// Registers each member under the name that automation callers use. The handlers capture this
// object and the program is held by reference, so the program must outlive it.
Splash::Splash(SplashProgram &program) : Dispatch(QStringLiteral("Splash")), m_program(program) {
    letProperty("StatusMsg", [this](const QString &text) { StatusMsg(text); });
    letProperty("CallingApp", [this](const QVariant &object) { CallingApp(object); });
    letProperty("Phrase", [this](const QString &text) { Phrase(text); });
    letProperty("Ident", [this](const QString &text) { Ident(text); });
    method("ShowSplash", [this] { return ShowSplash(); });
}

// Without a window the text waits in strStatusMsg until ShowSplash puts it up.
void Splash::StatusMsg(const QString &text) {
    frmSplash *form = m_program.splashWindow();
    if (!form) {
        strStatusMsg = text;
        return;
    }
    // Shown at once on the window's bottom edge, and not kept for the next ShowSplash.
    form->setCaption(form->StatusLabel, text);
    // Lines the label up with Label1 and rests it on the bottom: in a form 3000 twips high, a
    // label of 240 gets its top at 2760.
    form->moveTwips(form->StatusLabel, form->twips(form->Label1).left(),
                    form->twips(form).height() - form->twips(form->StatusLabel).height());
}

void Splash::CallingApp(const QVariant &object) {
    // An object may arrive in either of two wrappings; any other value, an empty one included, is
    // refused before either reference changes.
    if (object.typeId() != qMetaTypeId<automation::Object>() &&
        object.typeId() != qMetaTypeId<automation::DispatchPtr>())
        vb::raise(vb::Err::ObjectRequired); // Object required: the property is set by reference
    objCallingApp = object;
    m_program.objCallerApp = object;
}

// Only stored: a window already showing keeps its old phrase until the next ShowSplash.
void Splash::Phrase(const QString &text) {
    strPhrase = text;
}

void Splash::Ident(const QString &text) {
    strIdent = text;
    // The caption depends on where Label1 stands at present, so the layout helper gets its current
    // top along with the text.
    if (frmSplash *form = m_program.splashWindow())
        form->setCaption(form->Label1, SplashLayout::identCaption(form->twips(form->Label1).top(), text));
}

bool Splash::ShowSplash() {
    frmSplash *form = m_program.loadSplashWindow();
    form->setCaption(form->TagPhrase, strPhrase);
    // Must precede the measuring below, since the width given to Label1 here enters the placement:
    // a form 6000 twips wide gives a label of 5760.
    if (kv::TwipsPerPixelX() == SplashLayout::kLargeFontsTwipsPerPixel) {
        form->setFontSize(form->TagPhrase, 9);
        form->setFontSize(form->Label1, 8);
        form->setWidthTwips(form->Label1, form->twips(form).width() - 240);
    }
    const QRectF tag = form->twips(form->TagPhrase);
    const SplashLayout::PhrasePlacement p =
        SplashLayout::placePhrase(m_program.sngSplashWidth, m_program.sngSplashHeight, tag.width(),
                                  tag.height(), form->twips(form->Label1).width());
    form->moveTwips(form->TagPhrase, p.tagLeft, p.tagTop);
    form->moveTwips(form->Label1, double(p.label1Left), p.label1Top);
    // The prefix comes from the placement just computed, so the caption is set again here even if
    // Ident has already set one.
    form->setCaption(form->Label1, p.label1Prefix + strIdent);
    form->setCaption(form->StatusLabel, strStatusMsg); // the status line stays where it is
    kv::SetTopMost(form, true);
    form->show();
    return true;
}

// The window belongs to the program, so it is unloaded through it when this object ends.
void Splash::Class_Terminate() {
    m_program.unloadSplashWindow();
}

} // namespace kvsplash
