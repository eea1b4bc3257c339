// Fonts.h - the interface font of every dialog, and the label font and sizes kept in the
// string table. Windows face names that the tables and stored labels use are mapped to
// fonts a Linux desktop has.
#pragma once

#include <QString>

class QWidget;

namespace kv {

// The size a form's controls take with the system's face.
enum class FontSizing {
    System,   // the system font's size: the suite's dialogs
    BaseSize, // the string table's base size (text 11): the DXF server's windows
    Keep,     // each control keeps its designed size: the splash window
};

// The system's interface font face (at most 79 characters, as the original's name
// buffer held); with apply, the face and the size of `sizing` are set on the form and
// on every widget in it except one named "lblLocked" (any case). ApplyDialogFont is the
// call dialogs make when they load.
QString ApplySystemFont(QWidget &form, bool apply, FontSizing sizing = FontSizing::System);
QString ApplyDialogFont(QWidget &form, bool apply);
// "Courier New" at 10 points on the form and its widgets when apply is set.
QString ApplyFixedFont(QWidget &form, bool apply);
// The system's default interface font as measured for the form: face and whole points.
void GetSystemGuiFont(const QWidget &form, QString &face, int &size);

QString LabelFontName(); // text 9, "Arial" in English
int LabelFontSize();     // text 10
int BaseFontSize();      // text 11

// Teaches Qt which installed fonts stand for the Windows faces (Arial, Courier New,
// MS Sans Serif, the Japanese MS faces, ...). Runs once; every font call above does it.
void InstallFontSubstitutes();

} // namespace kv
