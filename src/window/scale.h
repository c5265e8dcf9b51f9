// The coordinate unit (座標) of a window's client area or of a picture box:
// pixels, points, millimetres or centimetres, at 96 pixels to the inch. Every
// word that places, sizes or draws on such a client area converts through here.
#pragma once

class QWidget;

namespace kiv {

class KivObject;
class KivWindow;

enum ScaleModeNumber { ScalePoints = 2, ScalePixels = 3, ScaleMillimetres = 6, ScaleCentimetres = 7 };

// Pixels of one unit; 1 for pixels and for a unit that is none of the four.
double PixelsPerUnit(int scaleMode);
double UnitsToPixels(double units, int scaleMode);
double PixelsToUnits(double pixels, int scaleMode);

// The unit of a client area: a window's canvas or a picture box; pixels for any other container.
int ScaleModeOf(const QWidget* clientArea);
// The unit of a window's client area (client sizes, drawing).
int WindowScaleMode(const KivWindow* window);
// The unit an object is placed in: its container's (window or picture box), else pixels.
int ContainerScaleMode(const KivObject* obj);

// An object's place or size in its container's unit, from and to pixels.
double ToContainerUnits(const KivObject* obj, double pixels);
double FromContainerUnits(const KivObject* obj, double units);

}  // namespace kiv
