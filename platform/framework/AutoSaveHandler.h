// AutoSaveHandler.h - the program's say in autosaves: the framework asks it before each
// timed autosave of a sheet and tells it afterwards, on the program's one thread.
#pragma once

namespace kvf {

// The longest interval between two timed autosaves of a sheet, in minutes: a day.
inline constexpr int kMaxAutoSaveMinutes = 24 * 60;

class FrameworkDesignSheet;

class AutoSaveHandler {
public:
    virtual ~AutoSaveHandler() = default;
    // False refuses this autosave (the program is busy); the next tick asks again.
    virtual bool CanStartAutoSave(FrameworkDesignSheet &sheet) = 0;
    // Called after every autosave that CanStartAutoSave allowed, written or failed.
    virtual bool EndAutoSave() = 0;
};

} // namespace kvf
