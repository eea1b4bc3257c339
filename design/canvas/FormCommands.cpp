// FormCommands.cpp - the form's side of registering commands, out of the header so that
// the header need not include the form.
#include "design/canvas/FormCommands.h"

#include "design/sheet/frmChild.h"

namespace kvdesign {

void addFormCommand(frmChild &form, const char *name, std::function<void()> run) {
    form.addCommand(QLatin1String(name), std::move(run));
}

void addIndexedFormCommand(frmChild &form, const char *name, std::function<void(int)> run) {
    form.addIndexedCommand(QLatin1String(name), std::move(run));
}

} // namespace kvdesign
