// FormCommands.h - registers a command class's methods on its drawing form, from the
// table of names and methods each command class keeps of its own.
#pragma once

#include <cstddef>
#include <functional>

namespace kvdesign {

class frmChild;

// A command the command layer calls by name, and the method it runs.
template <class Owner> struct FormCommand {
    const char *name;
    void (Owner::*run)();
};

// A command of a tool group, called with the tool's index.
template <class Owner> struct IndexedFormCommand {
    const char *name;
    void (Owner::*run)(int);
};

void addFormCommand(frmChild &form, const char *name, std::function<void()> run);
void addIndexedFormCommand(frmChild &form, const char *name, std::function<void(int)> run);

template <class Owner, std::size_t N>
void addFormCommands(frmChild &form, Owner *owner, const FormCommand<Owner> (&commands)[N]) {
    for (const FormCommand<Owner> &command : commands)
        addFormCommand(form, command.name, [owner, run = command.run] { (owner->*run)(); });
}

template <class Owner, std::size_t N>
void addIndexedFormCommands(frmChild &form, Owner *owner, const IndexedFormCommand<Owner> (&commands)[N]) {
    for (const IndexedFormCommand<Owner> &command : commands)
        addIndexedFormCommand(form, command.name,
                              [owner, run = command.run](int Index) { (owner->*run)(Index); });
}

} // namespace kvdesign
