// A list box whose rows all take the first row's size (plain short ASCII
// rows) must show exactly what a list measuring every row shows: the same
// row rectangles, scroll ranges and pixels, through fills, edits, other
// fonts, other widths and sorting; and any other row measures every row.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <functional>
#include <memory>

#include "window/rowsizes.h"

using namespace kiv;

namespace {

// Takes two list boxes through the same steps, one with KivPlainRows attached and one without, and
// compares what they show. A test hands each step to Do, which applies it to both lists and lets
// pending events run, and then calls ExpectSame. The tests also read uniformItemSizes() on the
// plain list: equal pictures alone would not tell whether the shared row size was in use.
struct ListPair {
  // Declared before the lists and so destroyed after them: setStyle() takes no ownership, and the
  // lists must not outlive their style.
  std::unique_ptr<QStyle> style{QStyleFactory::create(QStringLiteral("Fusion"))};
  QListWidget measured, plain;  // plain lays out with KivPlainRows

  ListPair() {
    for (QListWidget* l : {&measured, &plain}) {
      l->setStyle(style.get());
      auto* sizes = new KivRowSizeDelegate(l);
      l->setItemDelegate(sizes);
      sizes->Watch(l->model());
      l->setGeometry(0, 0, 300, 200);
    }
    new KivPlainRows(&plain);
    measured.show();
    plain.show();
  }
  void Do(const std::function<void(QListWidget&)>& step) {
    step(measured);
    step(plain);
    // The view delays part of its layout to the event loop; without this the checks could read
    // scroll ranges or the uniform flag from before the step.
    QCoreApplication::processEvents();
  }
  // what the two show, at the top, the middle and the end
  void ExpectSame(const char* where) {
    SCOPED_TRACE(where);
    // The loop below indexes both lists by one count. A failed ASSERT leaves only ExpectSame; the
    // calling test goes on.
    ASSERT_EQ(measured.count(), plain.count());
    for (int row = 0; row < measured.count(); ++row)
      ASSERT_EQ(measured.visualItemRect(measured.item(row)), plain.visualItemRect(plain.item(row))) << "row " << row;
    for (auto bar : {&QAbstractScrollArea::horizontalScrollBar, &QAbstractScrollArea::verticalScrollBar}) {
      EXPECT_EQ((measured.*bar)()->maximum(), (plain.*bar)()->maximum());
      EXPECT_EQ((measured.*bar)()->isVisible(), (plain.*bar)()->isVisible());
    }
    // With 200 rows these are 0, 100 and 199. An empty list gives 0, 0 and -1: the -1 is skipped
    // and the other two passes compare the empty views.
    for (int at : {0, measured.count() / 2, measured.count() - 1}) {
      if (at < 0) continue;
      Do([at](QListWidget& l) {
        l.setCurrentRow(at);
        l.scrollToItem(l.item(at));
      });
      EXPECT_EQ(measured.grab().toImage(), plain.grab().toImage()) << "at row " << at;
    }
  }
};

QStringList Numbered(int n) {
  QStringList texts;
  for (int i = 1; i <= n; ++i) texts << QStringLiteral("item%1").arg(i);
  return texts;
}

}  // namespace

TEST(PlainRows, PlainRowsTakeTheFirstRowsSizeAndShowTheSame) {
  EnsureApplication();
  ListPair lists;
  QStringList texts = Numbered(200);
  // All of these still count as plain, though blanks, punctuation, kerning pairs and descenders
  // differ much in width and ink.
  texts[3] = QStringLiteral("W");
  texts[5] = QStringLiteral(" ");
  texts[7] = QStringLiteral("  lead and trail  ");
  texts[9] = QStringLiteral("!@#$%^&*()_+");
  texts[10] = QStringLiteral("{}|:\"<>?~`-=[]\\;',./");
  texts[11] = QStringLiteral("1234567890");
  texts[13] = QStringLiteral("gjpqy AV To WAVE");
  lists.Do([&](QListWidget& l) { l.addItems(texts); });
  EXPECT_TRUE(lists.plain.uniformItemSizes());
  lists.ExpectSame("filled");
  lists.Do([](QListWidget& l) { l.addItem(QStringLiteral("one more")); });
  lists.ExpectSame("one added");
  // takeItem() hands the item over, hence the delete. Row 0 gave the shared size, so "item2" has
  // to give it now.
  lists.Do([](QListWidget& l) { delete l.takeItem(0); });
  lists.ExpectSame("first row removed");
  lists.Do([](QListWidget& l) { l.item(0)->setText(QStringLiteral("Qy")); });
  lists.ExpectSame("first row changed");
  lists.Do([](QListWidget& l) { l.sortItems(Qt::DescendingOrder); });
  lists.ExpectSame("sorted");
  lists.Do([](QListWidget& l) {
    QFont f = l.font();
    f.setPointSize(f.pointSize() * 2);
    l.setFont(f);
  });
  lists.ExpectSame("larger font");
  // The font is still doubled here, so the rows no longer fit the width and the shared size has to
  // be given up.
  lists.Do([](QListWidget& l) { l.resize(60, 200); });
  EXPECT_FALSE(lists.plain.uniformItemSizes());
  lists.ExpectSame("narrower than the rows");
  lists.Do([](QListWidget& l) {
    l.resize(300, 200);
    l.setFont(QFont());
  });
  EXPECT_TRUE(lists.plain.uniformItemSizes());
  lists.ExpectSame("wide again");
  lists.Do([](QListWidget& l) { l.clear(); });
  lists.ExpectSame("cleared");
}

// Each of these rows, among plain ones, makes the list measure every row.
TEST(PlainRows, AnyOtherRowMeasuresEveryRow) {
  EnsureApplication();
  // The 80 letters are plain ASCII, so that row is here for its length alone.
  const QString others[] = {
      QStringLiteral("かなの行"),       QStringLiteral("漢字の行"), QStringLiteral("\U0001F600 emoji"),
      QStringLiteral("mixed 漢字 text"), QString(),                 QStringLiteral("a\tb"),
      QStringLiteral("two\nlines"),     QStringLiteral("café"),     QString(80, u'x'),
  };
  for (const QString& other : others) {
    SCOPED_TRACE(other.toStdString());
    ListPair lists;
    lists.Do([&](QListWidget& l) { l.addItems(Numbered(120)); });
    EXPECT_TRUE(lists.plain.uniformItemSizes());
    lists.Do([&](QListWidget& l) { l.insertItem(60, other); });
    EXPECT_FALSE(lists.plain.uniformItemSizes());
    lists.ExpectSame("with the other row");
    lists.Do([&](QListWidget& l) { l.item(0)->setText(other); });
    lists.ExpectSame("first row the other");
    lists.Do([&](QListWidget& l) {
      // Nothing has moved since the insertion, so row 60 is still the inserted one; with row 0
      // restored too, the 120 plain rows are back.
      delete l.takeItem(60);
      l.item(0)->setText(QStringLiteral("item1"));
    });
    EXPECT_TRUE(lists.plain.uniformItemSizes());
    lists.ExpectSame("plain again");
  }
}

// A row with an icon or its own font is not plain either.
TEST(PlainRows, RowsWithMoreThanTextAreMeasured) {
  EnsureApplication();
  ListPair lists;
  lists.Do([&](QListWidget& l) { l.addItems(Numbered(50)); });
  lists.Do([](QListWidget& l) {
    QFont f = l.font();
    f.setPointSize(f.pointSize() * 3);
    l.item(10)->setFont(f);
  });
  EXPECT_FALSE(lists.plain.uniformItemSizes());
  lists.ExpectSame("a row with its own font");
  // An invalid value takes the row's own font away, which leaves the icon below as the only cause
  // of the next change.
  lists.Do([](QListWidget& l) { l.item(10)->setData(Qt::FontRole, QVariant()); });
  EXPECT_TRUE(lists.plain.uniformItemSizes());
  lists.Do([](QListWidget& l) {
    QPixmap p(32, 32);
    p.fill(Qt::red);
    l.item(20)->setIcon(QIcon(p));
  });
  EXPECT_FALSE(lists.plain.uniformItemSizes());
  lists.ExpectSame("a row with an icon");
}
