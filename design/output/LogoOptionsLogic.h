// LogoOptionsLogic.h - what the Logo Preview dialog does, without a screen: it holds the
// size text and the chosen picture, draws the sample page (the word "Sample" in each
// header and footer part of the page setup being edited, the logo where a part holds "&L")
// and on OK keeps the choice in the logo settings and the program's logo picture.
#pragma once

#include <QImage>
#include <QString>

namespace print {
class PrintSurface;
}

namespace kvdesign {

struct PrintContext;

// The header and footer parts of the open page setup dialog as they are being edited
// (its Text1 0 to 5: header left, centre, right, footer left, centre, right).
class PageSetupTexts {
public:
    virtual ~PageSetupTexts();
    virtual QString headerFooterText(int position) const = 0;
};

class LogoOptionsLogic {
public:
    // pageSetup: nullptr when no page setup is open (every part shows the sample word).
    LogoOptionsLogic(PrintContext &context, const PageSetupTexts *pageSetup);

    // The size text and picture from the logo settings (the icon when the file cannot be
    // loaded).
    void load();
    // The sample page on the sample surface: preview, one page, margins of half an inch.
    void RefreshLayout(print::PrintSurface &sample) const;
    // Text1_LostFocus: a size of 0 or less, or none, becomes "100%".
    void sizeLeft();
    // A file chosen with "Load Logo...": its picture replaces the shown one; a file that
    // holds no readable picture leaves it, counts as not chosen and says why in refusal.
    // True when taken.
    bool chooseFile(const QString &fileName);
    // OK: a chosen file becomes the logo file and the program's logo picture; without one
    // the current logo file stays. The size is kept as typed.
    void accept();

    QString sizeText;   // Text1
    QImage picture;     // Image1
    QString chosenFile; // the file chosen in this dialog, "" for none
    QString refusal;    // why the file chosen last was not taken, for the user; "" when it was

private:
    PrintContext &m_context;
    const PageSetupTexts *m_pageSetup;
};

} // namespace kvdesign
