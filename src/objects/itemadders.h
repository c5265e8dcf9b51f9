// What each rich control does when 追加 gives it items: the adder column of
// its object type (window/controltypes.h). 追加 asks it after the list and
// combo boxes (commands/additems).
#pragma once
#include <QString>

#include "window/controltypes.h"

namespace kiv {

class KivObject;

// The texts of one 追加: the item (or items) already evaluated, the sub-text
// after the object's name (a tree's parent), the evaluated で picture spec and
// the として kind word as written.
struct ItemAddition {
  QString subText;
  QString item;
  QString pictureSpec;
  QString kindWord;
};

// An adder fails with the platform's description (Fail(text)) for an item it
// cannot take; the dispatch reports it as message 999 and gives −1.
// None when the object's type adds no items of its own.
using ItemAdderRow = ItemAdder;
const ItemAdderRow* ItemAdderOf(const KivObject* obj);

}  // namespace kiv
