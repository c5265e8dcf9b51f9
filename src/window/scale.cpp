/*
 * Converts lengths between pixels and the unit a client area has set, by one factor from
 * PixelsPerUnit. The unit is looked up again on each call and not kept here, so a conversion
 * follows the unit in force at that moment. Where no drawing attributes, window or widget can be
 * found, lengths count as pixels.
 */
#include "window/scale.h"

#include "window/canvas.h"
#include "window/drawattrs.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

namespace kiv {

double PixelsPerUnit(int scaleMode) {
  switch (scaleMode) {
    // 12 points are 16 pixels.
    case ScalePoints: return 96.0 / 72.0;
    case ScaleMillimetres: return 96.0 / 25.4;
    case ScaleCentimetres: return 96.0 / 2.54;
    default: return 1.0;
  }
}

double UnitsToPixels(double units, int scaleMode) { return units * PixelsPerUnit(scaleMode); }
double PixelsToUnits(double pixels, int scaleMode) { return pixels / PixelsPerUnit(scaleMode); }

int ScaleModeOf(const QWidget* clientArea) {
  const DrawingAttributes* a = DrawingAttributesOf(const_cast<QWidget*>(clientArea));
  return a ? a->ScaleMode : ScalePixels;
}

int WindowScaleMode(const KivWindow* window) { return window ? ScaleModeOf(window->Canvas()) : ScalePixels; }

int ContainerScaleMode(const KivObject* obj) {
  const QWidget* w = obj ? obj->Widget() : nullptr;
  return w ? ScaleModeOf(w->parentWidget()) : ScalePixels;
}

double ToContainerUnits(const KivObject* obj, double pixels) { return PixelsToUnits(pixels, ContainerScaleMode(obj)); }
double FromContainerUnits(const KivObject* obj, double units) { return UnitsToPixels(units, ContainerScaleMode(obj)); }

}  // namespace kiv
