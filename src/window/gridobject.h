// The grid (表) as a program object: its members under the grid's own names,
// over the widget's cell store. Members written by name skip a value the grid
// refuses; the settings and 追加 work on Cells() and see the grid's failures.
#pragma once
#include "window/grid.h"
#include "window/kivobject.h"

namespace kiv {

class KivGridObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(int Rows READ Rows WRITE SetRows)
  Q_PROPERTY(int Cols READ Cols WRITE SetCols)
  Q_PROPERTY(int Row READ Row WRITE SetRow)
  Q_PROPERTY(int Col READ Col WRITE SetCol)
  Q_PROPERTY(int RowSel READ RowSel WRITE SetRowSel)
  Q_PROPERTY(int ColSel READ ColSel WRITE SetColSel)
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(int CellAlignment READ CellAlignment WRITE SetCellAlignment)
  Q_PROPERTY(qint32 CellBackColor READ CellBackColor WRITE SetCellBackColor)
  Q_PROPERTY(qint32 CellForeColor READ CellForeColor WRITE SetCellForeColor)
  Q_PROPERTY(QString CellFontName READ CellFontName WRITE SetCellFontName)
  Q_PROPERTY(double CellFontSize READ CellFontSize WRITE SetCellFontSize)
  Q_PROPERTY(bool CellFontBold READ CellFontBold WRITE SetCellFontBold)
  Q_PROPERTY(bool CellFontItalic READ CellFontItalic WRITE SetCellFontItalic)
  Q_PROPERTY(bool CellFontUnderline READ CellFontUnderline WRITE SetCellFontUnderline)
  Q_PROPERTY(bool CellFontStrikeThrough READ CellFontStrikeThrough WRITE SetCellFontStrikeThrough)
  Q_PROPERTY(qint64 CellPicture READ CellPicture)
  Q_PROPERTY(int CellLeft READ CellLeft)
  Q_PROPERTY(int CellTop READ CellTop)
  Q_PROPERTY(int CellWidth READ CellWidth)
  Q_PROPERTY(int CellHeight READ CellHeight)
  Q_PROPERTY(int GridLines READ GridLines WRITE SetGridLines)
  Q_PROPERTY(int GridLinesFixed READ GridLinesFixed WRITE SetGridLinesFixed)
  Q_PROPERTY(qint32 GridColor READ GridColor WRITE SetGridColor)
  Q_PROPERTY(int Sort READ Sort WRITE SetSort)
  Q_PROPERTY(int AllowUserResizing READ AllowUserResizing WRITE SetAllowUserResizing)
  Q_PROPERTY(int HighLight READ HighLight WRITE SetHighLight)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)

 public:
  KivGridObject(KivGrid* grid, const QString& controlName, int index, KivWindow* window);
  KivGrid* Grid() const { return static_cast<KivGrid*>(Widget()); }
  GridModel& Cells() const { return Grid()->Cells(); }

  int Rows() const { return Cells().Rows(); }
  int Cols() const { return Cells().Cols(); }
  int Row() const { return Cells().Row(); }
  int Col() const { return Cells().Col(); }
  int RowSel() const { return Cells().RowSel(); }
  int ColSel() const { return Cells().ColSel(); }
  void SetRows(int n);
  void SetCols(int n);
  void SetRow(int r);
  void SetCol(int c);
  void SetRowSel(int r);
  void SetColSel(int c);
  QString Text() const { return Cells().Text(Row(), Col()); }
  void SetText(const QString& t);
  // the current cell's look; unset parts read as the grid reports them
  int CellAlignment() const;
  void SetCellAlignment(int a);
  qint32 CellBackColor() const;
  void SetCellBackColor(qint32 c);
  qint32 CellForeColor() const;
  void SetCellForeColor(qint32 c);
  QString CellFontName() const { return CurrentFont().family(); }
  void SetCellFontName(const QString& name);
  double CellFontSize() const { return CurrentFont().pointSizeF(); }
  void SetCellFontSize(double size);
  bool CellFontBold() const { return CurrentFont().bold(); }
  void SetCellFontBold(bool on);
  bool CellFontItalic() const { return CurrentFont().italic(); }
  void SetCellFontItalic(bool on);
  bool CellFontUnderline() const { return CurrentFont().underline(); }
  void SetCellFontUnderline(bool on);
  bool CellFontStrikeThrough() const { return CurrentFont().strikeOut(); }
  void SetCellFontStrikeThrough(bool on);
  // nothing puts a picture into a cell: every cell has the picture handle 0
  qint64 CellPicture() const { return Cells().Style(Row(), Col()).picture; }
  // twips inside the grid
  int CellLeft() const { return Grid()->CellOrigin(Row(), Col()).x() * 15; }
  int CellTop() const { return Grid()->CellOrigin(Row(), Col()).y() * 15; }
  int CellWidth() const { return Cells().ColWidth(Col()); }
  int CellHeight() const { return Cells().RowHeight(Row()); }
  int GridLines() const { return Cells().GridLines(); }
  void SetGridLines(int style);
  int GridLinesFixed() const { return Cells().GridLinesFixed(); }
  void SetGridLinesFixed(int style);
  qint32 GridColor() const { return Cells().GridColor(); }
  void SetGridColor(qint32 c);
  // write only: a read gives 0
  int Sort() const { return 0; }
  void SetSort(int kind);
  int AllowUserResizing() const { return Grid()->AllowUserResizing(); }
  void SetAllowUserResizing(int mode) { Grid()->SetAllowUserResizing(mode); }
  int HighLight() const { return Grid()->HighLight(); }
  void SetHighLight(int mode) { Grid()->SetHighLight(mode); }
  int BorderStyle() const;
  void SetBorderStyle(int style);

  Q_INVOKABLE QString TextMatrix(int r, int c) const;
  Q_INVOKABLE void SetTextMatrix(int r, int c, const QString& text);
  Q_INVOKABLE int ColWidth(int c) const;
  Q_INVOKABLE void SetColWidth(int c, int twips);
  Q_INVOKABLE int RowHeight(int r) const;
  Q_INVOKABLE void SetRowHeight(int r, int twips);
  // クリア: every cell's text
  Q_INVOKABLE void ClearItems();

  int oleDropMode = 0;

 private:
  QFont CurrentFont() const { return Grid()->CellFont(Row(), Col()); }
  void EditCurrent(const std::function<void(GridCellStyle&)>& edit);
};

class xEventHandle;
struct FamilyEventSpec;

// The class row's parts: the widget and facade, what the sink connects, and
// the focus, key, mouse and drop events routed as a template control's.
KivObject* MakeGrid(KivWindow* window, QWidget* parent, const QString& controlName, int index);
void ConnectGrid(xEventHandle& sink, KivObject* obj);
extern const FamilyEventSpec kGridEvents;

}  // namespace kiv
