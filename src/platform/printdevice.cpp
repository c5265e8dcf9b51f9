/*
 * Makes printer devices through the function table of the print module, opened on demand.
 */
#include "platform/printdevice.h"

#include "platform/printmodule.h"
#include "platform/modules.h"

namespace kiv {

PrinterDevice* MakePrinterDevice() {
  const PrintModule* m = Module<PrintModule>("print");
  return m ? m->MakePrinterDevice() : nullptr;
}

}  // namespace kiv
