// ObjectEditors.h - the dialogs in which the user edits one device or one media. They
// belong to the program's windows: the program that has them registers them here, and
// FrameworkDevice::ObjectEdit and FrameworkMedia::EditMedia open them.
#pragma once

#include <QString>

namespace kvf {

class FrameworkDevice;
class FrameworkMedia;

class ObjectEditors {
public:
    virtual ~ObjectEditors() = default;
    // The device editor answers false only when the device could not be edited: callers
    // report that as a failure, and a user who cancels has not failed.
    virtual bool editDevice(FrameworkDevice &device, const QString &caption) = 0;
    // The media editor answers true when the user kept the changes.
    virtual bool editMedia(FrameworkMedia &media, const QString &caption) = 0;
    // Offers the media types that the rules allow between the media's two ports and
    // applies the one chosen; true when the type changed. Error 438 in a program that
    // does not offer it.
    virtual bool changeMediaType(FrameworkMedia &media);
};

// The program-wide editors; nullptr takes them away again.
void setObjectEditors(ObjectEditors *editors);

} // namespace kvf
