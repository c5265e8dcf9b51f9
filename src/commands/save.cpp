// 保存, 追加保存 and 復元: texts in the five encodings, CSV and byte lists to
// files, appends and insertions after a line, Base64 data back into a file.
// Every write that replaces a file goes through a temporary file and a
// rename; appends append in place.
#include <cerrno>

#include "commands/files.h"
#include "commands/save.h"
#include "engine/argsplit.h"
#include "engine/conditions.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "functions/encoding.h"
#include "platform/codepage.h"
#include "platform/fileops.h"

namespace kiv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBinaryWord = QStringLiteral("バイナリ");
const QString kNoLineEnd = QStringLiteral("改行しない");

// The first fault of a command, reported when it ends: a failed call's errno,
// or the description of a byte that could not be made.
struct WriteFault {
  FileFailure file;
  QString description;
  bool Pending() const { return file.Failed() || !description.isEmpty(); }
  void Byte(const QString& why) {
    if (!Pending()) description = why;
  }
};

const QString kNotANumber = QStringLiteral("型が一致しません。");
const QString kNoByte = QStringLiteral("オーバーフローしました。");

// 202 for a name no file can have or a file that may not be written; 203
// with the system's description for the rest.
void ReportFault(const WriteFault& fault, const QString& path) {
  if (!fault.Pending()) return;
  switch (fault.file.Code) {
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
    case EACCES:
    case EPERM:
    case EROFS:
      RaiseError(202, IconStop, path, path);
      return;
    default:
      break;
  }
  const QString why = fault.file.Failed() ? SystemErrorText(fault.file.Code) : fault.description;
  RaiseError(203, IconStop, why, path);
}

bool IsCsvPath(const QString& path) { return path.right(4).toLower() == QStringLiteral(".csv"); }

// The bytes of a decimal byte list; items that are no byte are skipped and
// leave their fault. 保存 also says so for each item that is no number.
QByteArray ByteListBytes(QString text, bool tellNotANumber, WriteFault& fault) {
  QByteArray bytes;
  for (const QString& item : ListToArray(text)) {
    double v = 0;
    if (!ParseNumeric(item, v)) {
      if (tellNotANumber)
        RaiseErrorText(QStringLiteral("バイナリ配列が正しくありません。\\nバイナリ配列は10進数で指定してください。"), 90,
                       IconInformation);
      fault.Byte(kNotANumber);
      continue;
    }
    const double r = RoundHalfEven(v);
    if (!(r >= 0 && r <= 255)) {
      fault.Byte(kNoByte);
      continue;
    }
    bytes.append(char(uchar(r)));
  }
  return bytes;
}

// The で word of 保存 in upper case and full width; ＵＴＦ－８ is ＵＴＦ８.
QString SaveEncodingWord(const QString& raw) {
  QString word = WideForm(raw.toUpper());
  if (word == QStringLiteral("ＵＴＦ－８")) word = QStringLiteral("ＵＴＦ８");
  return word;
}

// The write kind of an encoding word; -1 for none of the four.
int WriteKindOf(const QString& word) {
  if (word == QStringLiteral("ＥＵＣ")) return WriteEucJp;
  if (word == QStringLiteral("ＪＩＳ")) return WriteIso2022Jp;
  if (word == QStringLiteral("ＵＴＦ８")) return WriteUtf8;
  if (word == QStringLiteral("ＵＮＩＣＯＤＥ")) return WriteUtf16Le;
  return -1;
}

// The file's lines after the insertion of 「…のN行目」: the text becomes a new
// line after line N, or with 改行しない is joined to its end.
QString InsertAfterLine(const QString& fileText, qint32 n, const QString& text, bool noLineEnd) {
  const QString separator = noLineEnd ? QString() : kCrLf;
  QStringList lines = fileText.isEmpty() ? QStringList() : fileText.split(kCrLf);
  if (lines.isEmpty()) lines << text + separator;
  else if (lines.size() < n) lines.last() += kCrLf + text;
  else lines[n - 1] += separator + text;
  QString joined = lines.join(kCrLf);
  if (joined.endsWith(kCrLf)) joined.chop(2);
  return joined;
}

void InsertIntoFile(const QString& path, const QString& lineText, const QString& text, bool noLineEnd,
                    WriteFault& fault) {
  QString numberText = DropRight(lineText, 2);
  qint32 n = 0;
  // a line before the first is no line either
  if (!ToInt32(EvalNumber(numberText), n) || n <= 0) {
    RaiseError(9, IconExclamation);
    return;
  }
  FileChangeLock lock(path);
  const QString old = ReadTextFile(path);
  ReplaceFileContents(path, ToCp932(InsertAfterLine(old, n, text, noLineEnd)), fault.file);
}

void SaveText(const QString& text, const QString& word, const QString& asWritten, const QString& path,
              WriteFault& fault) {
  if (word.isEmpty()) {
    ReplaceFileContents(path, ToCp932(text), fault.file);
  } else if (word == kBinaryWord) {
    const QByteArray bytes = ByteListBytes(text, true, fault);
    FileFailure failure;
    if (!ReplaceFileContents(path, bytes, failure)) fault.file = failure;
  } else if (const int kind = WriteKindOf(word); kind >= 0) {
    ReplaceFileContents(path, EncodeForWrite(text, kind), fault.file);
  } else {
    RaiseError(41, IconExclamation, asWritten, asWritten);
  }
}

}  // namespace

void CmdSave(StatementRecord& rec) {
  if (!FileWriteAllowed()) return;
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  QString path = EvalValue(rec.HeArg);
  if (SavePictureForm(rec, path)) return;
  QString word = SaveEncodingWord(de);
  if (path.isEmpty() && !AskSavePath(path, word)) return;
  QString text = EvalValue(rec.WoArg);
  if (IsCsvPath(path)) text = ListToCsv(text);
  WriteFault fault;
  SaveText(text, word, de, path, fault);
  ReportFault(fault, path);
}

void CmdAppendSave(StatementRecord& rec) {
  if (!FileWriteAllowed()) return;
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  QString text = EvalValue(rec.WoArg);
  const QString& he = rec.HeArg;
  const qsizetype no = InStrOutside(he, u"の", 1);
  const QString lineText = no > 0 ? he.mid(no) : QString();
  const QString path = EvalValue(no > 0 ? he.left(no - 1) : he);
  if (IsCsvPath(path)) text = EscapeListItem(text, true);
  WriteFault fault;
  if (lineText.contains(QStringLiteral("行目"))) {
    InsertIntoFile(path, lineText, text, de == kNoLineEnd, fault);
  } else if (de == kBinaryWord) {
    const QByteArray bytes = ByteListBytes(text, false, fault);
    FileFailure failure;
    if (!AppendToFile(path, bytes, failure)) fault.file = failure;
  } else {
    AppendToFile(path, ToCp932(de == kNoLineEnd ? text : text + kCrLf), fault.file);
  }
  ReportFault(fault, path);
}

// The Part left a failed write silent; it is reported as 203.
void CmdRestore(StatementRecord& rec) {
  if (!FileWriteAllowed()) return;
  const QString path = EvalValue(rec.HeArg);
  const QByteArray bytes = Base64Decode(EvalValue(rec.WoArg));
  FileFailure failure;
  if (!ReplaceFileContents(path, bytes, failure)) RaiseError(203, IconStop, SystemErrorText(failure.Code), path);
}

}  // namespace kiv
