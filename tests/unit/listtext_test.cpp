/*
 * Checks lists, tables, dictionaries, CSV text and byte lists that are kept as plain strings.
 * Commas divide items and CR LF divides rows, so the same characters inside an item are written as
 * brace escapes: a comma as {**}, a line break as {*n}, braces as {[} and {]}. Dictionary edits
 * are also run through a line index and compared with the text routines. Several failures are
 * reported through the shared KIV() error fields, which the ListTextErrors fixture resets; byte
 * values out of range throw instead.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include <iterator>
#include <random>

#include "engine/engine.h"
#include "engine/listtext.h"

using namespace kiv;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString Joined(const QStringList& items) { return items.join(u'|'); }

// Errors are recorded but not shown while a test runs.
class ListTextErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    mode_ = KIV().ErrorMode;
    KIV().ErrorMode = 2;
    KIV().LastErrorNumber = 0;
    KIV().LastErrorText.clear();
  }
  void TearDown() override { KIV().ErrorMode = mode_; }
  int mode_ = 0;
};

}  // namespace

TEST(ListText, ItemEscapesRoundTrip) {
  struct Case {
    const char16_t* text;
    const char16_t* escaped;
  } cases[] = {
      {u"a{b}c,d、e", u"a{[}b{]}c{**}d{//}e"},
      {u"{", u"{[}"},
      {u"}", u"{]}"},
      {u"{**}", u"{[}**{]}"},
      {u"x，y", u"x{*/}y"},
      {u"a\r\nb", u"a{*n}b"},
      {u"a\rb\nc", u"a\rb\nc"},
      {u"\r\r\n\n", u"\r{*n}\n"},
      {u"plain", u"plain"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    // Braces are escaped too, so text that already looks like an escape survives: {**} becomes
    // {[}**{]} and comes back as {**}. Only a CR LF pair is a line break; in \r\r\n\n the outer
    // two characters stay as they are.
    const QString escaped = EscapeListItem(text);
    EXPECT_EQ(escaped, QString::fromUtf16(c.escaped)) << text.toStdString();
    EXPECT_EQ(EscapeListItem(escaped, true), text) << text.toStdString();
  }
}

TEST(ListText, UnescapingTextNeverEscaped) {
  EXPECT_EQ(EscapeListItem(u"{//}{**}{*/}{*n}"_qs, true), u"、,，\r\n"_qs);
  EXPECT_EQ(EscapeListItem(u"{[}{]}"_qs, true), u"{}"_qs);
  EXPECT_EQ(EscapeListItem(u"{x}{"_qs, true), u"{x}{"_qs);
  EXPECT_EQ(EscapeListItem(u"{[}//}"_qs, true), u"{//}"_qs);  // braces last, in one pass
  EXPECT_EQ(EscapeListItem(u"{{**}}"_qs, true), u"{,}"_qs);
}

// Commas do not end a dictionary value, so separators stay readable, and just braces and line
// breaks are escaped. Unescaping therefore leaves {**} as it is.
TEST(ListText, DictValueEscapes) {
  EXPECT_EQ(EscapeDictValue(u"a,b、c，d"_qs), u"a,b、c，d"_qs);
  EXPECT_EQ(EscapeDictValue(u"{x}"_qs), u"{[}x{]}"_qs);
  EXPECT_EQ(EscapeDictValue(u"x\r\ny"_qs), u"x{*n}y"_qs);
  EXPECT_EQ(EscapeDictValue(u"{[}x{]}{*n}{**}"_qs, true), u"{x}\r\n{**}"_qs);
}

TEST(ListText, SeparatorNormalisation) {
  // Both routines work in place. This one also rewrites separators inside brackets, which
  // NormalizeSeparatorsOutside leaves alone.
  QString t = u"1、2，3「a、b」"_qs;
  NormalizeSeparators(t);
  EXPECT_EQ(t, u"1,2,3「a,b」"_qs);

  struct Case {
    const char16_t* text;
    const char16_t* normalised;
  } outside[] = {
      {u"1、2，3", u"1,2,3"},
      {u"「a、b」、c", u"「a、b」,c"},
      {u"（a，b）、［c、d］", u"（a，b）,［c、d］"},
      {u"「a、b", u"「a,b"},  // an unclosed 「 protects nothing, as for NextSeparator
      {u"abc", u"abc"},
  };
  for (const auto& c : outside) {
    QString s = QString::fromUtf16(c.text);
    NormalizeSeparatorsOutside(s);
    EXPECT_EQ(s, QString::fromUtf16(c.normalised));
  }
}

TEST(ListText, ListToArrayAndBack) {
  QString list = u"a、b，c"_qs;
  EXPECT_EQ(Joined(ListToArray(list)), u"a|b|c"_qs);
  EXPECT_EQ(list, u"a,b,c"_qs);  // the caller's text is normalised
  QString l2 = u"1,x{**}y"_qs;
  EXPECT_EQ(Joined(ListToArray(l2)), u"1|x,y"_qs);
  // Empty text holds no items at all, though a comma at the end does open one more, empty item.
  QString empty;
  EXPECT_TRUE(ListToArray(empty).isEmpty());
  QString trailing = u"a,"_qs;
  EXPECT_EQ(ListToArray(trailing), QStringList({"a", ""}));
  QString rows = u"a,b\r\nc"_qs;
  EXPECT_EQ(ListToArray(rows), QStringList({"a", "b\r\nc"}));

  QStringList items = {u"a,b"_qs, u"5"_qs, u"、"_qs};
  EXPECT_EQ(ArrayToList(items, u","), u"a{**}b,5,{//}"_qs);
  EXPECT_EQ(items, QStringList({u"a{**}b"_qs, u"5"_qs, u"{//}"_qs}));  // escaped in place
}

TEST(ListText, TableCellsAndColumns) {
  QString table = u"a、b\r\n\r\nc"_qs;
  EXPECT_EQ(Joined(TableCells(table)), u"a|b|c"_qs);
  EXPECT_EQ(table, u"a,b\r\n\r\nc"_qs);
  QString escaped = u"x{**}y,1"_qs;
  EXPECT_EQ(TableCells(escaped), QStringList({"x,y", "1"}));

  const QString rows = u"a,b\r\nc"_qs;
  // Columns count from 1, and a row too short for the column gives an empty cell, so the answer
  // has one item for each row. Column 0 returns the cells of all rows in sequence.
  EXPECT_EQ(TableColumn(rows, 2), QStringList({"b", ""}));
  EXPECT_EQ(TableColumn(rows, 1), QStringList({"a", "c"}));
  EXPECT_EQ(TableColumn(rows, 3), QStringList({"", ""}));
  EXPECT_EQ(Joined(TableColumn(rows, 0)), u"a|b|c"_qs);
  EXPECT_EQ(TableColumn(u"a,b\r\nc,d\r\n"_qs, 1), QStringList({"a", "c", ""}));
  EXPECT_EQ(TableColumn(u"p、q{*n}r\r\n\r\ns"_qs, 2), QStringList({"q\r\nr", "", ""}));

  QString t2 = u"a、b\r\nc、d"_qs;
  EXPECT_EQ(TableColumnOrAll(t2, u"2"_qs), QStringList({"b", "d"}));
  EXPECT_EQ(t2, u"a、b\r\nc、d"_qs);  // a column works on a copy
  EXPECT_EQ(TableColumnOrAll(t2, u"1.5"_qs), QStringList({"b", "d"}));
  // Asking for all cells normalises the caller's text, unlike asking for one column.
  EXPECT_EQ(TableColumnOrAll(t2, u"すべて"_qs), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(t2, u"a,b\r\nc,d"_qs);
}

TEST_F(ListTextErrors, NegativeColumnRaises99) {
  EXPECT_TRUE(TableColumn(u"a,b"_qs, -1).isEmpty());
  EXPECT_EQ(KIV().LastErrorNumber, 99);
  EXPECT_TRUE(KIV().LastErrorText.startsWith(u"列番号が正しくありません。"_qs));
}

TEST(ListText, DictSetReplacesOrAppends) {
  struct Case {
    const char16_t* dict;
    const char16_t* key;
    const char16_t* value;
    const char16_t* result;
  } cases[] = {
      {u"", u"Key", u"v", u"Key=v"},
      {u"a=1\r\nB=2", u"b", u"3", u"a=1\r\nb=3"},
      {u"a=1", u"c", u"x\r\ny", u"a=1\r\nc=x{*n}y"},
      {u"a=1", u"c", u"{x}", u"a=1\r\nc={[}x{]}"},
      {u"a=1", u"c", u"p,q", u"a=1\r\nc=p,q"},
      {u"a=1\r\n", u"b", u"2", u"a=1\r\n\r\nb=2"},
      {u"a=1\r\nA=2", u"a", u"9", u"a=9\r\nA=2"},
      {u"ab=1", u"a", u"2", u"ab=1\r\na=2"},
      {u"a=1\r\nb=2\r\nc=3", u"B", u"X", u"a=1\r\nB=X\r\nc=3"},
      {u"ＫＥＹ１=1", u"key1", u"5", u"key1=5"},
      {u"x=a=b", u"x=a", u"c", u"x=a=c"},
  };
  // The first line whose key matches, ignoring case and width, is replaced whole, with the key
  // spelled as given; without a match a line is added. An equals sign must follow the full key, so
  // a does not match ab=1, while x=a matches x=a=b. Text that ends in CR LF gets another one
  // before the new line, which leaves an empty row between.
  for (const auto& c : cases)
    EXPECT_EQ(DictSet(QString::fromUtf16(c.dict), QString::fromUtf16(c.key), QString::fromUtf16(c.value)),
              QString::fromUtf16(c.result))
        << QString::fromUtf16(c.dict).toStdString() << " / " << QString::fromUtf16(c.key).toStdString();
}

TEST_F(ListTextErrors, DictSetWithEmptyKeyKeepsTheDictionary) {
  EXPECT_EQ(DictSet(u"a=1"_qs, QString(), u"v"_qs), u"a=1"_qs);
  EXPECT_EQ(KIV().LastErrorNumber, 999);
  EXPECT_TRUE(KIV().LastErrorText.startsWith(u"辞書の名前を空にすることはできません。"_qs));
}

TEST(ListText, DictGetFirstLineOfKey) {
  const QString dict = u"a=1\r\nA=2\r\nc=x{*n}y{**}\r\nd="_qs;
  bool notFound = false;
  EXPECT_EQ(DictGet(dict, u"A"_qs, notFound), u"1"_qs);
  EXPECT_FALSE(notFound);
  EXPECT_EQ(DictGet(dict, u"ａ"_qs, notFound), u"1"_qs);
  EXPECT_EQ(DictGet(dict, u"c"_qs, notFound), u"x\r\ny{**}"_qs);
  EXPECT_EQ(DictGet(dict, u"b"_qs, notFound), QString());
  EXPECT_TRUE(notFound);
  EXPECT_EQ(DictGet(dict, u"d"_qs, notFound), QString());  // found, empty: the flag is left alone
  EXPECT_TRUE(notFound);
  notFound = false;
  EXPECT_EQ(DictGet(dict, u"d"_qs, notFound), QString());
  EXPECT_FALSE(notFound);
}

// Random texts of the characters that matter to lines, keys and folding, edited
// through a line index and through the text routines side by side.
TEST(LineIndex, AgreesWithTheTextRoutines) {
  // The pieces are chosen to collide: letters that fold together, İ, whose lower-case form can be
  // longer than one character, and lone CR and LF that may join into a row break.
  const QString pieces[] = {u"a"_qs, u"A"_qs, u"ａ"_qs, u"Ａ"_qs, u"b"_qs, u"İ"_qs, u"i"_qs, u"="_qs,
                            u"\r"_qs, u"\n"_qs, u"\r\n"_qs, u"{"_qs, u"}"_qs, u","_qs};
  std::mt19937 rng(7);
  auto random = [&](unsigned longest) {
    QString s;
    for (unsigned n = rng() % (longest + 1); n > 0; --n) s += pieces[rng() % std::size(pieces)];
    return s;
  };
  for (int round = 0; round < 400; ++round) {
    QString text = random(14);
    // One index lives through all 25 steps on a text, so an entry left stale by one edit can show
    // in a later one.
    LineIndex index(text);
    for (int step = 0; step < 25; ++step) {
      const QString key = random(3), value = random(4);
      const QString before = text;
      SCOPED_TRACE(before.toStdString() + " / " + key.toStdString() + " / " + value.toStdString());
      const unsigned op = rng() % 3;
      // A key that does not fit the index is skipped, as the comparison is meant for those that
      // do; the lines are still checked below.
      if (op == 0 && LineIndex::KeyFits(key)) {
        bool byIndex = false, bySearch = false;
        EXPECT_EQ(index.Get(text, key, byIndex), DictGet(text, key, bySearch));
        EXPECT_EQ(byIndex, bySearch);
      } else if (op == 1 && LineIndex::KeyFits(key)) {
        const QString expected = DictSet(text, key, value);
        index.Set(text, key, value);
        EXPECT_EQ(text, expected);
      } else if (op == 2) {
        // The line number runs from 0 to LineCount() + 1, so it may lie one or two past the last
        // line. The rows up to it are then filled with empty ones, which SetLine has to match.
        const qsizetype line = qsizetype(rng() % unsigned(index.LineCount() + 2));
        QStringList rows = text.split(u"\r\n"_qs);
        while (rows.size() <= line) rows << QString();
        rows[line] = value;
        // SetLine may refuse only a value that holds a row break, which would turn one line into
        // several, and must then leave the text untouched.
        if (index.SetLine(text, line, value)) EXPECT_EQ(text, rows.join(u"\r\n"_qs));
        else EXPECT_TRUE(value.contains(u"\r\n"_qs) && text == before);
      }
      const QStringList lines = text.split(u"\r\n"_qs);
      ASSERT_EQ(index.LineCount(), lines.size());
      for (qsizetype i = 0; i < lines.size(); ++i) ASSERT_EQ(index.Line(text, i), lines[i]) << i;
    }
  }
}

TEST(ListText, CsvToTable) {
  struct Case {
    const char16_t* csv;
    const char16_t* table;
  } cases[] = {
      {u"a,\"b,c\",d", u"a,b{**}c,d"},
      {u"\" x \",\"y\"", u"x,y"},
      {u"a\r\n\r\nb\r\n", u"a\r\n\r\nb\r\n"},
      {u"\"say \"\"hi\"\"\",x", u"say \"hi\",x"},
      {u"\"a\"b\",c", u"a\"b,c"},              // old files: quotes not doubled
      {u"\"a\"\",b\",c", u"a\"{**}b,c"},       // a doubled quote before a comma
      {u"\"\"\"\"", u"\""},
      {u"\"\"", u""},
      {u"\"abc,d", u"abc{**}d"},               // no closing quote: the rest of the row
      {u"a,", u"a,"},
      {u",", u","},
      {u"{x}、y", u"{[}x{]}{//}y"},
      {u" a , b ", u"a,b"},
      {u" \"x\" ", u"\"x\""},
      {u"1,2.5", u"1,2.5"},
  };
  // An undoubled quote closes a cell only before a comma or the row's end, which is why "a"b"
  // reads as a"b. A cell that starts with a space is not quoted: it is trimmed and its quote marks
  // stay. The cell's text is then escaped as a list item, so b,c becomes b{**}c.
  for (const auto& c : cases)
    EXPECT_EQ(CsvToList(QString::fromUtf16(c.csv)), QString::fromUtf16(c.table))
        << QString::fromUtf16(c.csv).toStdString();
}

TEST(ListText, TableToCsv) {
  // Numbers go out bare; other cells, empty ones included, are quoted with inner quotes doubled.
  // An empty row stays empty instead of becoming a quoted cell.
  EXPECT_EQ(ListToCsv(u"1,a{**}b"_qs), u"1,\"a,b\""_qs);
  EXPECT_EQ(ListToCsv(u"a,,1"_qs), u"\"a\",\"\",1"_qs);
  EXPECT_EQ(ListToCsv(u"say \"hi\""_qs), u"\"say \"\"hi\"\"\""_qs);
  EXPECT_EQ(ListToCsv(u"a、b\r\n\r\n2"_qs), u"\"a\",\"b\"\r\n\r\n2"_qs);
  const QString table = u"x{**}y,say \"hi\",{[}b{]},5\r\n\"q\",-1.5"_qs;
  EXPECT_EQ(CsvToList(ListToCsv(table)), table);
}

TEST(ListText, ByteLists) {
  EXPECT_EQ(BytesToList(QByteArray("\x00\xff", 2)), u"0,255"_qs);
  EXPECT_EQ(BytesToList(QByteArray()), QString());
  QString list = u"1、2,x, 7 ,2.5"_qs;
  // An item that is not a number counts as 0, spaces around a number are ignored and 2.5 gives 2,
  // so the five items make five bytes.
  EXPECT_EQ(ListToBytes(list), QByteArray("\x01\x02\x00\x07\x02", 5));
  EXPECT_EQ(list, u"1,2,x, 7 ,2.5"_qs);
  QString empty;
  EXPECT_TRUE(ListToBytes(empty).isEmpty());
  QString big = u"1,256"_qs, negative = u"-1"_qs;
  EXPECT_THROW(ListToBytes(big), EngineFailure);
  EXPECT_THROW(ListToBytes(negative), EngineFailure);
}

TEST_F(ListTextErrors, SaveBytesReplacesTheWholeFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("out.bin");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Longer than the new content, so a tail left from the old file would show in readAll.
    f.write("a much longer old content");
  }
  SaveBytes(path, QByteArray("new", 3));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("new"));
  f.close();

  SaveBytes(dir.path() + u"\\empty.bin"_qs, QByteArray());
  EXPECT_TRUE(QFile::exists(dir.filePath("empty.bin")));
  EXPECT_EQ(QFile(dir.filePath("empty.bin")).size(), 0);
  EXPECT_EQ(KIV().LastErrorNumber, 0);

  SaveBytes(dir.filePath("missing/x.bin"), QByteArray("x"));
  EXPECT_EQ(KIV().LastErrorNumber, 203);
}

TEST_F(ListTextErrors, SaveBytesFailureKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  QTemporaryDir dir;
  const QString path = dir.filePath("keep.bin");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  // Only the folder is locked; the file itself stays writable, so writing over it in place would
  // succeed. The expected error 203 therefore depends on a save that needs to create something in
  // the folder.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  SaveBytes(path, QByteArray("new"));
  // Unlocked before the checks, since a failed ASSERT returns at once and dir could then not
  // remove its content.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(KIV().LastErrorNumber, 203);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(ListText, SmallStores) {
  NameTable source;
  xxCmdData v;
  v.Name = u"Ａ"_qs;
  v.Value = u"1"_qs;
  v.Num = 7;
  source.Add(v);
  v.Name = u"b"_qs;
  v.Value = u"2"_qs;
  source.Add(v);
  NameTable target;
  CollPut(target, u"old"_qs, u"x"_qs);
  // The copy replaces the target's content: the entry put there before is gone, which leaves two.
  CopyVariables(source, target);
  ASSERT_EQ(target.size(), 2);
  EXPECT_EQ(target.at(0).Name, u"Ａ"_qs);
  EXPECT_EQ(target.at(0).Num, 0);  // only Name and Value are copied
  EXPECT_EQ(target.at(1).Value, u"2"_qs);
  source.Find(u"b"_qs)->Value = u"changed"_qs;
  EXPECT_EQ(target.Find(u"b"_qs)->Value, u"2"_qs);

  bool notFound = false;
  CollPut(target, u"a"_qs, u"second"_qs);  // present (Ａ = a): kept
  EXPECT_EQ(CollGet(&target, u"A"_qs, notFound), u"1"_qs);
  EXPECT_FALSE(notFound);
  EXPECT_EQ(CollGet(&target, u"zz"_qs, notFound), QString());
  EXPECT_TRUE(notFound);
  notFound = false;
  EXPECT_EQ(CollGet(nullptr, u"a"_qs, notFound), QString());
  EXPECT_TRUE(notFound);
  notFound = false;
  EXPECT_EQ(CollGet(&target, QString(), notFound), QString());
  EXPECT_TRUE(notFound);

  QString p = u"p"_qs, q = u"q"_qs;
  SwapValues(p, q);
  EXPECT_EQ(p, u"q"_qs);
  EXPECT_EQ(q, u"p"_qs);
}
