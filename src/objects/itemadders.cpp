// A rich control's adders: its object type's.
#include "objects/itemadders.h"

#include "window/kivobject.h"

namespace kiv {

const ItemAdder* ItemAdderOf(const KivObject* obj) {
  if (!obj) return nullptr;
  const ControlType* type = ControlTypeOf(obj->ControlName());
  if (!type || (!type->adder.addOne && !type->adder.addMany)) return nullptr;
  return &type->adder;
}

}  // namespace kiv
