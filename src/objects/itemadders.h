// What each rich control does when 追加 gives it items: one row per control-name
// prefix (ExLV, ExTV, ExTB, ExTS, ExSB, Grid …). AddObjItem and AddObjItems
// walk these rows after the list and combo boxes.
#pragma once
#include <QString>
#include <span>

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
struct ItemAdderRow {
  const char* prefix;
  void (*addOne)(KivObject* obj, const ItemAddition& a);
  // none: the items are split at CRLF (else ",") and added one by one
  void (*addMany)(KivObject* obj, const ItemAddition& a);
};

std::span<const ItemAdderRow> ItemAdderRows();
const ItemAdderRow* ItemAdderOf(const KivObject* obj);

// One item added to the object by its type: 0, or −1 when a failure was
// reported with message 999. Objects that take no items give 0 quietly.
int AddObjItem(KivObject* obj, const ItemAddition& a);
// Every item of a list (a.item): the control's own form when it has one,
// else the items split at CRLF (or ",") and added one by one, stopping at
// the first that gives −1.
void AddObjItems(KivObject* obj, const ItemAddition& a);

}  // namespace kiv
