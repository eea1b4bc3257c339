// Program.h - which program of the suite is running, with its title and version.
// The foundation is one copy for all programs; where a program carries an older
// behaviour (the DXF server's log lines and date placeholder), that is a setting
// read from here, not a second copy of the code.
#pragma once

#include <QString>

namespace kv {

enum class ProgramId { Design, Dxf, Import, Merge, Static, Splash };

// Chosen once at start-up, before anything logs or loads a text. Default: Design.
void setProgram(ProgramId id);
ProgramId program();

// The program's name in file names and resource paths: "kvdesign", "kvdxf",
// "kvimport", "devmerge", "kvstatic", "kvsplash".
QString programFileName(ProgramId id);
inline QString programFileName() {
    return programFileName(program());
}

// The application title (%A of the texts), set at start-up once it is known. It is the
// common library's application name, so the log lines carry it too.
void setApplicationTitle(const QString &title);
QString applicationTitle();
// The design application's title: WIN.INI's "Fullname", else its text 1. Read while the
// design application's texts are the ones loaded (kvdesign, kvinit).
QString designApplicationTitle();

// The program version (%V of the texts): "major.minor.revision"; the suite's
// version until a program sets another.
void setProgramVersion(int major, int minor, int revision);
QString programVersion();

// How the running program writes its log lines: the suite's own form ("Trace: "
// and "Message: ", an exact repeat skipped), or the DXF server's older form (the
// title and a level word on every non-empty line, repeats written again).
enum class LogStyle { SkipRepeats, TitledEveryLine };
LogStyle programLogStyle();

// True when the program's placeholders include %D (today's date); only the DXF
// server's texts have it.
bool programHasDatePlaceholder();

} // namespace kv
