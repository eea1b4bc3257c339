// RefusalReason.h - why a picture from outside is refused, as a code that the reader
// process, the program's side of it and the image readers give alike, and that a program
// puts into its own words (foundation/PictureRefusalWords.h). Codes travel between the
// processes (DrawingProtocol.h): a number, once given, keeps its meaning, and a new reason
// takes a new number. Plain C++, as the reader's libwmf part (reader/WmfToSvg.cpp) is.
#pragma once

#include <cstdint>

namespace pictures {

enum class RefusalReason : std::uint32_t {
    Unknown = 0,           // a reason without words of its own
    NotAPicture = 1,       // no kind of picture the program reads (an enhanced metafile too)
    Damaged = 2,           // cut short, or its content does not read as its kind
    TooLarge = 3,          // its file, its drawing or its pixels pass their bound
    RefersToOtherFile = 4, // a drawing that names a file outside itself
    DeclaresEntities = 5,  // a drawing whose document type declares entities
    NestedTooDeep = 6,     // drawings inside drawings past the depth that is checked
    NoSize = 7,            // a drawing without width or height
    TookTooLong = 8,       // drawing it ran past its time
    DrawingFailed = 9,     // the reader crashed or ended on it, or its answer cannot be read
    ReaderNotStarted = 10, // the reader process does not start
    CannotRead = 11,       // the file is there but cannot be read
    NoSuchFile = 12,       // no file of that name
    OpenTookTooLong = 13,  // the other drawings of its open took the time it had
    OpenHeldTooMuch = 14,  // the other pictures of its open took the memory it may keep
    NoFontForText = 15,    // a text whose letters no installed font has
    ReaderEnded = 16,      // the reader was ended from outside (a kill, the machine short of memory)
};

} // namespace pictures
