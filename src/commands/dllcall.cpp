// 呼び出せ on libffi: each argument is a 32-bit integer by value or a pointer
// (to an integer cell, a text buffer, a byte block or a structure block), the
// result a 32-bit integer. The first character of a variable's name chooses
// its kind: "*" integer cell, "@" structure, "#" byte block, any other a number
// by value when its value is numeric, else a text buffer.
#include "commands/dllcall.h"

#include <dlfcn.h>
#include <QFileInfo>
#include <ffi.h>

#include <cstring>
#include <memory>
#include <vector>

#include "commands/structs.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/protection.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "objects/pluginload.h"
#include "platform/codepage.h"

namespace kiv {

namespace {

enum class ArgKind { Cell, Structure, Bytes, Number, Text };

// One prepared argument: what is passed and what it points to.
struct DllArgument {
  QString name;
  QString dictionary;
  ArgKind kind = ArgKind::Number;
  qint32 number = 0;  // by value
  // The integer cell: a slot of its own as wide as a pointer, zeroed, so a
  // callee that stores a long or a pointer through it stays inside it.
  alignas(8) unsigned char cell[8] = {};
  QByteArray buffer;  // text buffer or byte block
  std::unique_ptr<StructBlock> block;
  void* pointer = nullptr;
};

// A callee may write more than the text into its buffer: it gets at least 4 KiB.
constexpr qsizetype kMinTextBuffer = 4096;

qint32 Low32(double v) {
  const double r = RoundHalfEven(v);
  return std::isfinite(r) && std::fabs(r) < 9.2e18 ? qint32(quint32(quint64(qint64(r)))) : 0;
}

// False (after message 90) when a structure argument is no structure.
bool Prepare(DllArgument& a, const QString& value) {
  const QChar first = a.name.isEmpty() ? QChar() : a.name[0];
  double number = 0;
  if (first == u'*') {
    a.kind = ArgKind::Cell;
    const qint32 n = Low32(ToNumber(value));
    std::memcpy(a.cell, &n, sizeof n);
    a.pointer = a.cell;
  } else if (first == u'@') {
    a.kind = ArgKind::Structure;
    a.dictionary = value;
    a.block = DictToStruct(value);
    if (!a.block) return false;
    a.pointer = a.block->Data();
  } else if (first == u'#') {
    a.kind = ArgKind::Bytes;
    QString list = value;
    a.buffer = ListToBytes(list);
    a.buffer.reserve(1);
    a.pointer = a.buffer.data();
  } else if (ParseNumeric(value, number)) {
    a.kind = ArgKind::Number;
    a.number = Low32(number);
  } else {
    a.kind = ArgKind::Text;
    a.buffer = ToCp932(StripPairOf(value, u'「', u'」'));
    a.buffer.append(std::max<qsizetype>(2, kMinTextBuffer - a.buffer.size()), '\0');
    a.pointer = a.buffer.data();
  }
  return true;
}

QString WrittenBack(DllArgument& a) {
  switch (a.kind) {
    case ArgKind::Cell: {
      qint32 n = 0;
      std::memcpy(&n, a.cell, sizeof n);
      return QString::number(n);
    }
    case ArgKind::Number:
      return QString::number(a.number);
    case ArgKind::Structure:
      StructToDict(a.dictionary, std::move(a.block));
      return a.dictionary;
    case ArgKind::Bytes:
      return BytesToList(a.buffer);
    case ArgKind::Text:
      // a callee may fill the whole buffer without an end mark
      return FromCp932(QByteArray(a.buffer.constData(), qstrnlen(a.buffer.constData(), size_t(a.buffer.size()))));
  }
  return QString();
}

QStringList ArgumentNames(const QString& text) {
  QString names = text;
  // the parser may already have marked the separators
  names.replace(KIV().ArgSeparator, QStringLiteral(","));
  NormalizeSeparators(names);
  QStringList out;
  qsizetype from = 0;
  for (;;) {
    const qsizetype sep = NextSeparator(names, from, false);
    if (sep == 0) break;
    out << names.mid(from, sep - 1 - from);
    from = sep;
  }
  out << names.mid(from);
  return out;
}

bool MakeCall(void* function, std::vector<DllArgument>& args, qint32& result) {
  std::vector<ffi_type*> types;
  std::vector<void*> values;
  for (DllArgument& a : args) {
    const bool byValue = a.kind == ArgKind::Number;
    types.push_back(byValue ? &ffi_type_sint32 : &ffi_type_pointer);
    values.push_back(byValue ? static_cast<void*>(&a.number) : static_cast<void*>(&a.pointer));
  }
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, unsigned(args.size()), &ffi_type_sint32, types.data()) != FFI_OK)
    return false;
  ffi_arg rc = 0;
  ffi_call(&cif, FFI_FN(function), &rc, values.data());
  result = qint32(rc);
  return true;
}

}  // namespace

QString CallDllFunction(void* function, const QString& argumentNames) {
  const QStringList names = argumentNames.isEmpty() ? QStringList() : ArgumentNames(argumentNames);
  QStringList values;
  for (const QString& n : names) {
    bool notFound = false;
    values << GetVariable(n, notFound);
    if (notFound) {
      RaiseError(35, IconExclamation, QString(), QString(), KIV().CallerLine);
      return QString();
    }
  }
  std::vector<DllArgument> args(size_t(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i) {
    args[size_t(i)].name = names[i];
    if (!Prepare(args[size_t(i)], values[i])) return QString();
  }
  qint32 result = 0;
  const bool called = MakeCall(function, args, result);
  if (!called) RaiseError(604, IconInformation, QString(), QString(), KIV().CallerLine);
  for (size_t i = args.size(); i-- > 0;) SetVariable(args[i].name, WrittenBack(args[i]));
  return called ? QString::number(result) : QString();
}

void CmdCall(StatementRecord& rec) {
  KIVEngine& e = KIV();
  if (!e.PermissionCheckOff && !CheckPermission(PermExternalCode)) return;
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  // 「<library>の<function>を呼び出せ」: a call without arguments
  QString names = rec.WoArg;
  if (de.isEmpty()) de.swap(names);
  const qsizetype no = de.indexOf(u'の');
  const QString library = no < 0 ? de : de.left(no);
  const QString function = no < 0 ? QString() : de.mid(no + 1);
  void* handle = OpenProgramLibrary(library);
  if (!handle) {
    RaiseError(601, IconExclamation, library);
    return;
  }
  void* address = function.isEmpty() ? nullptr : dlsym(handle, ToCp932(function).constData());
  if (!address) {
    RaiseError(602, IconExclamation, function);
    dlclose(handle);
    return;
  }
  e.ResultValue = CallDllFunction(address, names);
  dlclose(handle);
}

}  // namespace kiv
