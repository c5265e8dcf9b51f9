// The find dialog's presses on a text box, the key-sending syntax and the
// icons made from bitmaps.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "commands/sendkeys.h"
#include "media/icons.h"
#include "objects/finddialog.h"
#include "platform/dialogs.h"
#include "window/kivobject.h"

using namespace kiv;

namespace {

class FindPresses : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    qputenv("KIVARO_ANSWERS", "");
    ReloadAnswers();
  }
};

struct Selection {
  int start, length;
  bool operator==(const Selection&) const = default;
};

// A line edit and a multi-line box, each behind its facade.
template <class Edit>
struct Box {
  Edit* edit = new Edit();
  KivObject* facade = new KivObject(edit, QStringLiteral("Text1"), 0, nullptr);
  ~Box() { delete edit; }
  Selection Sel() const {
    if constexpr (std::is_same_v<Edit, QLineEdit>)
      return edit->hasSelectedText() ? Selection{edit->selectionStart(), int(edit->selectedText().size())}
                                     : Selection{edit->cursorPosition(), 0};
    else
      return {edit->textCursor().selectionStart(),
              edit->textCursor().selectionEnd() - edit->textCursor().selectionStart()};
  }
  QString Text() const {
    if constexpr (std::is_same_v<Edit, QLineEdit>) return edit->text();
    else return edit->toPlainText();
  }
  void Start(const QString& text) {
    if constexpr (std::is_same_v<Edit, QLineEdit>) {
      edit->setText(text);
      edit->setCursorPosition(0);
    } else {
      edit->setPlainText(text);
      QTextCursor c = edit->textCursor();
      c.setPosition(0);
      edit->setTextCursor(c);
    }
  }
};

template <class Edit>
void CheckFindSequences() {
  const QString abc = QStringLiteral("abc");
  struct Case {
    int flags;
    std::vector<Selection> after;  // one per 次を検索
  } cases[] = {
      {FrFindNext, {{0, 3}, {3, 3}, {6, 3}, {6, 3}}},             // the fourth press finds no more
      {FrFindNext | FrMatchCase, {{0, 3}, {6, 3}, {6, 3}}},
  };
  for (const Case& c : cases) {
    Box<Edit> box;
    box.Start(QStringLiteral("abcABCabc"));
    for (size_t i = 0; i < c.after.size(); ++i) {
      HandleFindMessage(box.facade, c.flags, abc, QString());
      EXPECT_EQ(box.Sel(), c.after[i]) << "flags " << c.flags << " press " << i;
    }
  }
  struct All {
    int flags;
    const char* text;
  } all[] = {{FrReplaceAll, "xxx"}, {FrReplaceAll | FrMatchCase, "xABCx"}};
  for (const All& a : all) {
    Box<Edit> box;
    box.Start(QStringLiteral("abcABCabc"));
    HandleFindMessage(box.facade, FrFindNext, abc, QString());  // something selected first
    HandleFindMessage(box.facade, a.flags, abc, QStringLiteral("x"));
    EXPECT_EQ(box.Text(), QString::fromLatin1(a.text));
    EXPECT_EQ(box.Sel(), (Selection{0, 0}));  // the caret goes back
  }
}

}  // namespace

TEST_F(FindPresses, FindNextAndReplaceAllOnBothKindsOfTextBox) {
  CheckFindSequences<QLineEdit>();
  CheckFindSequences<QPlainTextEdit>();
}

TEST_F(FindPresses, ReplaceTakesOnlyAMatchingSelection) {
  Box<QLineEdit> box;
  box.Start(QStringLiteral("abcABCabc"));
  // nothing selected: no change, the first match selected
  HandleFindMessage(box.facade, FrReplace, QStringLiteral("abc"), QStringLiteral("x"));
  EXPECT_EQ(box.Text(), QStringLiteral("abcABCabc"));
  EXPECT_EQ(box.Sel(), (Selection{0, 3}));
  // the match selected: replaced, then the next match
  HandleFindMessage(box.facade, FrReplace | FrMatchCase, QStringLiteral("abc"), QStringLiteral("x"));
  EXPECT_EQ(box.Text(), QStringLiteral("xABCabc"));
  EXPECT_EQ(box.Sel(), (Selection{4, 3}));
  // a selection that is no match stays: "BCa" is searched past
  box.edit->setSelection(2, 3);
  HandleFindMessage(box.facade, FrReplace | FrMatchCase, QStringLiteral("abc"), QStringLiteral("x"));
  EXPECT_EQ(box.Text(), QStringLiteral("xABCabc"));
  EXPECT_EQ(box.Sel(), (Selection{2, 3}));  // no match after it: message, selection kept
  // an empty find text finds nothing and replaces nothing
  HandleFindMessage(box.facade, FrReplaceAll, QString(), QStringLiteral("y"));
  EXPECT_EQ(box.Text(), QStringLiteral("xABCabc"));
}

TEST(SendKeysSyntax, ParsesWholeTextsOrNothing) {
  auto texts = [](const QString& keys) {
    QStringList out;
    const auto strokes = ParseSendKeys(keys);
    if (!strokes) return QStringList{QStringLiteral("<invalid>")};
    for (const KeyStroke& s : *strokes) {
      QString t = s.text;
      if (s.modifiers & Qt::ShiftModifier) t.prepend(u'+');
      if (s.modifiers & Qt::ControlModifier) t.prepend(u'^');
      if (s.modifiers & Qt::AltModifier) t.prepend(u'%');
      out << t;
    }
    return out;
  };
  struct Case {
    const char16_t* keys;
    QStringList expected;
  } cases[] = {
      {u"ab", {"a", "b"}},
      {u"+(ab)c", {"+A", "+B", "c"}},
      {u"^a%b", {"^a", "%b"}},
      {u"A", {"+A"}},
      {u"{a 3}", {"a", "a", "a"}},
      {u"{ENTER}~", {"\r", "\r"}},
      {u"{+}{{}{}}{(}", {"+", "{", "}", "("}},
      {u"{TAB 2}", {"\t", "\t"}},
      {u"あい", {"あ", "い"}},
      {u"{ENTER", {"<invalid>"}},
      {u"(ab", {"<invalid>"}},
      {u"ab)", {"<invalid>"}},
      {u"{NOSUCHKEY}", {"<invalid>"}},
      {u"+", {"<invalid>"}},
      {u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(QString::fromUtf16(c.keys)), c.expected) << QString::fromUtf16(c.keys).toStdString();
  const auto f5 = ParseSendKeys(QStringLiteral("{F5}"));
  ASSERT_TRUE(f5);
  EXPECT_EQ(f5->first().key, int(Qt::Key_F5));
}

TEST(IconsFromBitmaps, MaskModes) {
  EnsureApplication();
  // white ring around a red square holding a white centre
  QImage bmp(5, 5, QImage::Format_RGB32);
  bmp.fill(Qt::white);
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 4; ++x) bmp.setPixel(x, y, qRgb(255, 0, 0));
  bmp.setPixel(2, 2, qRgb(255, 255, 255));
  const qint32 white = 0xFFFFFF, blue = 0xFF0000;
  auto masked = [](const QImage& icon, int x, int y) { return qAlpha(icon.pixel(x, y)) == 0; };
  struct Case {
    qint32 colour;
    int mode;
    bool edge, centre;
  } cases[] = {
      {white, 0, true, true},   // every white pixel
      {white, 2, true, false},  // only white touching the border
      {blue, 1, true, true},    // the top-left pixel's colour, whatever is given
      {blue, 3, true, false},
      {blue, 0, false, false},  // no blue at all
      {white, 7, false, false},  // no mask
  };
  for (const Case& c : cases) {
    const QImage icon = BitmapToIcon(bmp, c.colour, c.mode);
    EXPECT_EQ(masked(icon, 0, 0), c.edge) << c.mode;
    EXPECT_EQ(masked(icon, 2, 2), c.centre) << c.mode;
    EXPECT_FALSE(masked(icon, 1, 1)) << c.mode;
    if (masked(icon, 0, 0)) {
      EXPECT_EQ(icon.pixel(0, 0), 0u);  // masked pixels are black
    }
  }
  EXPECT_EQ(GetIconSize(BitmapToIcon(bmp, white, 0)), QSize(5, 5));
  // a red border holds no key colour: nothing masked in mode 2
  QImage red(3, 3, QImage::Format_RGB32);
  red.fill(Qt::red);
  EXPECT_FALSE(masked(BitmapToIcon(red, white, 2), 1, 1));
  EXPECT_TRUE(BitmapToIcon(QImage(), white, 0).isNull());
}

TEST(IconsFromBitmaps, GreyInvertedAndPictures) {
  EnsureApplication();
  QImage icon(4, 1, QImage::Format_ARGB32);
  icon.setPixel(0, 0, qRgb(0, 0, 255));
  icon.setPixel(1, 0, qRgb(255, 0, 0));
  icon.setPixel(2, 0, qRgb(0, 255, 0));
  icon.setPixel(3, 0, 0);  // masked
  const QImage grey = MakeGreyIcon(icon);
  EXPECT_EQ(qRed(grey.pixel(0, 0)), 26);   // 25.5 to the even 26
  EXPECT_EQ(qRed(grey.pixel(1, 0)), 76);   // 76.5 to the even 76
  EXPECT_EQ(qRed(grey.pixel(2, 0)), 153);
  EXPECT_EQ(grey.pixel(3, 0), 0u);
  QImage whiteIcon(1, 1, QImage::Format_ARGB32);
  whiteIcon.fill(Qt::white);
  EXPECT_EQ(qGreen(MakeGreyIcon(whiteIcon).pixel(0, 0)), 255);
  const QImage inverted = MakeInvertedIcon(icon);
  EXPECT_EQ(inverted.pixel(0, 0), qRgb(255, 255, 0));
  EXPECT_EQ(inverted.pixel(3, 0), 0u);  // stays masked
  EXPECT_TRUE(MakeGreyIcon(QImage()).isNull());
  // pictures: bitmaps are masked, icons copied, metafiles none
  QImage w(2, 2, QImage::Format_RGB32);
  w.fill(Qt::white);
  EXPECT_EQ(qAlpha(PictureToIcon(MakePicture(w, PictureKind::Bitmap), 0xFFFFFF, 0).pixel(0, 0)), 0);
  EXPECT_EQ(PictureToIcon(MakePicture(w, PictureKind::Icon), 0xFFFFFF, 0).size(), QSize(2, 2));
  EXPECT_TRUE(PictureToIcon(MakePicture(w, PictureKind::Metafile), 0xFFFFFF, 0).isNull());
  EXPECT_TRUE(PictureToIcon(KivPicture(), 0xFFFFFF, 0).isNull());
  // system colours through the palette; the mask setting answers the colour before
  EXPECT_EQ(TranslateColor(qint32(0x8000000Fu)), QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF);
  const qint32 before = SetIconMaskColor(0xBFBFBF, 2);
  EXPECT_EQ(SetIconMaskColor(before, 0), 0xBFBFBF);
}
