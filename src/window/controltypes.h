// The one table of object types: one row per control (a template family or a
// run-time class) with everything the other floors know of it — the type
// word that makes it, the word a name is found by, the word it answers to,
// its widget factory, its events, its setting handler and its item adder.
// The rows themselves are written at the top floor (app/controltypes.cpp),
// which alone sees every column's functions; each floor reads its column
// through the lookups below.
#pragma once
#include <QString>
#include <span>

#include "window/eventsink.h"
#include "window/families.h"

namespace kiv {

struct SettingRequest;
struct SettingReply;
struct ItemAddition;

// (mode, object, request, reply): the handler of a type's setting words
// (objects/handler.h holds the contract).
using SettingHandler = int (*)(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

// What 追加 does with a rich control's items (objects/itemadders.h).
struct ItemAdder {
  void (*addOne)(KivObject* obj, const ItemAddition& a);
  // none: the items are split at CRLF (else ",") and added one by one
  void (*addMany)(KivObject* obj, const ItemAddition& a);
};

// How the name an object answers to ends after its word.
enum class DisplaySuffix {
  Index,    // the element's index (ボタン３); none below 0
  Rest,     // the control name after its prefix, full-width (リストビュー２)
  RawRest,  // the same, as it stands (ブラウザ2)
  Bare,     // the word alone (表)
};

struct ControlType {
  enum Special { Plain, Turtle, Timer, Printer, Drive };

  // A template family's name (Command1), or a run-time class's control-name
  // prefix (ExLV); none for an object the lookup alone knows (プリンタ).
  const char* control = nullptr;
  const char* classId = nullptr;  // a run-time control class; none: a template family
  // 「ボタン１を作る」: the word that makes it; none: not made by a word.
  const char16_t* word = nullptr;
  // 「ボタン１の幅」: the word GetObjByName finds it by (シェイプ where 形 makes it).
  const char16_t* lookup = nullptr;
  // Where one word begins another, the lower number is tested first; the
  // make words and the lookup words share it.
  int match = 0;
  Special special = Plain;
  const char16_t* display = nullptr;  // ObjectDisplayName's word
  DisplaySuffix suffix = DisplaySuffix::Index;
  // Another control name the type answers to, tested as a prefix.
  const char* alias = nullptr;

  // the window's side
  bool indexed = true;          // a template family with elements; else a single control
  ControlFactory make = nullptr;
  // a template family's element 0, or a new run-time control (each skipped when it fails), in order
  MemberValue settings[6] = {};
  int width = 0, height = 0;    // a template family's element 0, pixels
  const FamilyEventSpec* events = nullptr;
  SinkConnector connect = nullptr;  // a run-time control's event sink; none: it receives nothing

  // the higher floors' side
  SettingHandler handler = nullptr;  // none: no handler (hosted or by member name)
  ItemAdder adder = {};

  bool Runtime() const { return classId != nullptr; }
};

// The rows, in the order they are written (app/controltypes.cpp). No reader
// depends on that order: where matches overlap, `match` decides.
std::span<const ControlType> ControlTypes();

// The template family of that name.
const ControlType* TemplateRowOf(const QString& family);
// The run-time class of that class text.
const ControlType* RuntimeClassOf(const QString& classId);
// The row whose make word begins the name; none for a plug-in name.
const ControlType* ObjectTypeOf(const QString& name);
// The row whose lookup word begins the text.
const ControlType* LookupTypeOf(const QString& text);
// The row of a control name: a template family exactly, a run-time class by
// its prefix, or an alias; `matched` gets the length of what matched.
const ControlType* ControlTypeOf(const QString& controlName, qsizetype* matched = nullptr);

}  // namespace kiv
