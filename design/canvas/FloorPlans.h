// FloorPlans.h - what the background command of a drawing form hands on to the mapped
// floor plans: loading a plan file, and taking a loaded plan off the form. Both go to
// kvKDFBackground unless a test gives its own.
#pragma once

#include <QString>

namespace kvdesign {

class frmChild;

class FloorPlans {
public:
    virtual ~FloorPlans();
    // load_mapped_groundview: True when the plan file is the form's background and floor
    // plan now; a plan that fails has said why. replacing: the loaded plan is taken off
    // (RemoveFloorPlan) once the new file has been checked and its bitmap is the
    // background, so that a file that fails leaves it.
    virtual bool load_mapped_groundview(frmChild &form, const QString &fileName, bool replacing);
    // Takes the loaded floor plan off the form before another background or none: its
    // locations and wire points, the map text, the items' map locations.
    virtual void RemoveFloorPlan(frmChild &form);
};

} // namespace kvdesign
