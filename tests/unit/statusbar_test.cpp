// A status bar's panels as painted: their places across the bar (fixed,
// sharing the free width, fitting their text), the text's alignment inside
// its panel, and text that stays inside its own panel. Ink is found by
// comparing with the bar's own background, so no font's metrics matter.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "test_app.h"
#include "window/statusbar.h"

using namespace kiv;

namespace {

StatusPanelData Panel(const QString& text, int autoSize, double width, double minWidth = 0, int alignment = 0,
                      int bevel = 0) {
  StatusPanelData d;
  d.text = text;
  d.autoSize = autoSize;
  d.width = width;
  d.minWidth = minWidth;
  d.alignment = alignment;
  d.bevel = bevel;
  return d;
}

class StatusBarPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    host = std::make_unique<QWidget>();
    host->resize(400, 100);
    bar = new KivStatusBar(host.get());
    bar->setGeometry(0, 60, 400, bar->sizeHint().height());
  }
  // The first and last column with ink inside the panel's border, or {-1, -1}.
  std::pair<int, int> InkColumns(const QRect& panel) const {
    const QImage image = bar->grab().toImage();
    const QRgb ground = image.pixel(bar->width() - 1, 0);
    int first = -1, last = -1;
    for (int x = panel.left() + 1; x < panel.right(); ++x)
      for (int y = panel.top() + 1; y < panel.bottom(); ++y)
        if (qGray(image.pixel(x, y)) + 40 < qGray(ground)) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  std::unique_ptr<QWidget> host;
  KivStatusBar* bar = nullptr;
};

TEST_F(StatusBarPaint, TextStandsWhereItsAlignmentSays) {
  for (int alignment : {0, 1, 2}) {
    bar->Clear();
    bar->Append(Panel(QStringLiteral("WW"), 0, 300, 0, alignment));
    const QRect r = bar->PanelRects().at(0);
    const auto [first, last] = InkColumns(r);
    ASSERT_GE(first, 0) << "alignment " << alignment << ": no text painted";
    const int before = first - r.left(), after = r.right() - last;
    switch (alignment) {
      case 0: EXPECT_LT(before, 10) << "left"; EXPECT_GT(after, 200); break;
      case 1: EXPECT_LE(std::abs(before - after), 3) << "centre: " << before << " vs " << after; break;
      default: EXPECT_LT(after, 10) << "right"; EXPECT_GT(before, 200); break;
    }
  }
}

TEST_F(StatusBarPaint, FixedSharingAndFittingWidths) {
  // two panels share what the fixed one leaves, equally, to the bar's end
  bar->Append(Panel(QString(), 0, 100));
  bar->Append(Panel(QString(), 1, 0, 10));
  bar->Append(Panel(QString(), 1, 0, 10));
  QList<QRect> r = bar->PanelRects();
  EXPECT_EQ(r[0].width(), 100);
  EXPECT_LE(std::abs(r[1].width() - r[2].width()), 1);
  EXPECT_EQ(r[2].right(), bar->width() - 1);
  EXPECT_EQ(bar->ShownWidth(2), r[1].width());
  // a share below a panel's minimum: it keeps its minimum, the other takes the rest
  StatusPanelData wide = bar->At(2);
  wide.minWidth = 250;
  bar->SetPanel(2, wide);
  r = bar->PanelRects();
  EXPECT_EQ(r[1].width(), 250);
  EXPECT_EQ(r[2].right(), bar->width() - 1);
  EXPECT_GT(r[2].width(), 0);
  // fitting its text: a short text keeps the minimum, a long one widens the panel around it
  bar->Clear();
  bar->Append(Panel(QStringLiteral("W"), 2, 0, 80));
  bar->Append(Panel(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), 2, 0, 20));
  r = bar->PanelRects();
  EXPECT_EQ(r[0].width(), 80);
  EXPECT_GT(r[1].width(), 80);
  const auto [first, last] = InkColumns(r[1]);
  ASSERT_GE(first, 0);
  EXPECT_LT(last, r[1].right()) << "the fitted panel holds its whole text";
}

TEST_F(StatusBarPaint, TextStaysInItsPanel) {
  bar->Append(Panel(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), 0, 40));
  bar->Append(Panel(QString(), 0, 200));
  const QList<QRect> r = bar->PanelRects();
  EXPECT_GE(InkColumns(r[0]).first, 0);
  EXPECT_EQ(InkColumns(r[1]).first, -1) << "the first panel's text ran into the second";
}

// Offscreen the lights cannot be read: the key's name is painted as plain text.
TEST_F(StatusBarPaint, LockKeyShowsItsNameWhereItsStateIsUnknown) {
  StatusPanelData caps = Panel(QString(), 0, 100);
  caps.style = 1;
  bar->Append(caps);
  EXPECT_EQ(PanelDisplayText(bar->At(1)), QStringLiteral("CAPS"));
  const QRect r = bar->PanelRects().at(0);
  const QImage image = bar->grab().toImage();
  int darkest = 255;
  for (int x = r.left() + 1; x < r.right(); ++x)
    for (int y = r.top() + 1; y < r.bottom(); ++y) darkest = qMin(darkest, qGray(image.pixel(x, y)));
  EXPECT_LT(darkest, 100) << "the name is drawn in the text colour, not greyed";
}

}  // namespace
