// Turning a program text into statement records: comments, continuations, the
// bracket check, and the pairing of block もし with their もし終わり.
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/statements.h"
#include "engine/textkit.h"

namespace kiv {

static const QString kCRLF = QStringLiteral("\r\n");

// Removes block comments 「/*」 … 「*/」 where they stand (outside brackets),
// keeping the line count. False when a comment is not closed.
static bool RemoveBlockComments(QString& text) {
  int from = 0;
  for (;;) {
    int open = InStrOutside(text, QStringLiteral("/*"), from);
    if (open == 0) return true;
    // the search for the closer starts after the 「/」 of 「/*」, so 「/*/」 is complete
    int close = InStrOutside(text, QStringLiteral("*/"), open);
    if (close == 0) {
      int line = int(QStringView(text).left(open - 1).count(kCRLF)) + 1;
      RaiseErrorText(QStringLiteral("コメントの終了記号「*/」がありません。"), 999, IconInformation,
                     QString(), QStringLiteral("/*"), line);
      return false;
    }
    int len = close + 2 - open;
    int breaks = int(QStringView(text).mid(open - 1, len).count(kCRLF));
    QString fill;
    for (int i = 0; i < breaks; ++i) fill += kCRLF;
    text.replace(open - 1, len, fill);
    from = open - 1 + int(fill.size());
  }
}

QVector<StatementRecord> PrepareProgram(const QString& program) {
  QVector<StatementRecord> records;
  QString text = program;
  text.remove(QChar(u'\t'));
  if (text.isEmpty()) return records;
  if (!RemoveBlockComments(text)) return records;
  QStringList lines = text.split(kCRLF);
  CleanLines(lines);
  records.reserve(lines.size());
  for (const QString& l : lines) records.push_back(ParseStatement(l));
  return records;
}

// The line cut before a line comment (’ ' // ーー outside brackets). Inside one
// bracket kind only its own closer counts.
static QString CutLineComment(const QString& line) {
  QChar closer;
  const int n = int(line.size());
  for (int i = 0; i < n; ++i) {
    QChar c = line[i];
    if (!closer.isNull()) {
      if (c == closer) closer = QChar();
      continue;
    }
    if (c == u'（') closer = u'）';
    else if (c == u'「') closer = u'」';
    else if (c == u'［') closer = u'］';
    else if (c == u'’' || c == u'\'') return line.left(i);
    else if (i + 1 < n && ((c == u'/' && line[i + 1] == u'/') || (c == u'ー' && line[i + 1] == u'ー')))
      return line.left(i);
  }
  return line;
}

// Counts one kind of round bracket as the language does: the full-width form is
// looked for first; a half-width one only when no full-width one follows. The
// brackets are met in order, so one scan of the line says which lie inside 「」.
static int CountBrackets(const QString& line, QChar full, QChar half) {
  BracketScan quotes(line, u"「", u"」");
  int count = 0, pos = 0;
  bool fullLeft = true;
  for (;;) {
    int p = fullLeft ? int(line.indexOf(full, pos)) : -1;
    if (p < 0) {
      fullLeft = false;
      p = int(line.indexOf(half, pos));
    }
    if (p < 0) break;
    if (!quotes.InsideAt(p + 1)) ++count;
    pos = p + 1;
  }
  return count;
}

static void CheckBrackets(const QString& line, int lineNumber) {
  int open = CountBrackets(line, u'（', u'(');
  int close = CountBrackets(line, u'）', u')');
  if (open > close)
    RaiseErrorText(QStringLiteral("）が%1ヶ所不足しています"), 0, IconInformation,
                   QString::number(open - close), QString(), lineNumber);
  else if (close > open)
    RaiseErrorText(QStringLiteral("（が%1ヶ所不足しています"), 0, IconInformation,
                   QString::number(close - open), QString(), lineNumber);
}

void CleanLines(QStringList& lines) {
  QString pending;
  int pendingCount = 0;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = CutLineComment(lines[i]);
    QChar last = line.isEmpty() ? QChar() : line.back();
    if (last == u'、') {
      pending += line;
      line.clear();
      ++pendingCount;
    } else if (last == u'_') {
      pending += line.left(line.size() - 1) + kCRLF;
      line.clear();
      ++pendingCount;
    } else if (pendingCount > 0) {
      lines[i - pendingCount] = Trim(pending + line);
      line.clear();
      pending.clear();
      pendingCount = 0;
    } else if (!line.isEmpty()) {
      CheckBrackets(line, i + 1);
    }
    lines[i] = Trim(line);
  }
  // a continuation still open at the end of the text is kept as a statement
  if (pendingCount > 0) {
    QString joined = pending;
    if (joined.endsWith(kCRLF)) joined.chop(2);
    lines[int(lines.size()) - pendingCount] = Trim(joined);
  }
}

static bool IsBlockHead(const QString& t) {
  return t.startsWith(QStringLiteral("もし")) && t != QStringLiteral("もし終わり") &&
         t.endsWith(QStringLiteral("なら"));
}

bool PairIfBlocks(ModuleRecord& m, int first, int last, bool inside) {
  // an explicit stack of open heads stands in for the recursion, so deep
  // nesting cannot exhaust the C++ stack; the depths come out the same
  struct Frame { int head; };
  (void)inside;
  QVector<Frame> open;
  for (int i = first; i <= last; ++i) {
    const QString& t = m.Lines[i].LineText;
    if (t == QStringLiteral("もし終わり")) {
      if (open.isEmpty()) return true;  // a stray end ends the scan
      open.pop_back();
      m.BlockDepth[i] = short(open.size() + 1);
      m.BlockCounted[i] = true;
      continue;
    }
    m.BlockDepth[i] = short(open.size());
    if (!open.isEmpty()) m.BlockCounted[i] = true;
    if (IsBlockHead(t)) open.push_back({i});
  }
  if (!open.isEmpty()) {
    // the innermost unclosed head is reported: its scan reaches the end first
    RaiseError(24, IconInformation, QString(), QString(), open.back().head + 1);
    return false;
  }
  return true;
}

void PrepareBlocks(ModuleRecord& m) {
  int n = int(m.Lines.size());
  m.BlockDepth = QVector<short>(n, 0);
  m.BlockCounted = QVector<bool>(n, false);
  if (n > 0) PairIfBlocks(m, 0, n - 1, false);
}

int AppendModule(EngineContext& ctx, const QVector<StatementRecord>& lines) {
  ModuleRecord m;
  m.Lines = lines;
  ctx.Modules.push_back(std::move(m));
  return int(ctx.Modules.size()) - 1;
}

}  // namespace kiv
