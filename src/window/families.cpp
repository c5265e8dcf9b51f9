#include "window/families.h"
#include "window/runtimeclasses.h"
#include "window/graphicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <climits>

#include "engine/subsystems.h"
#include "platform/drives.h"
#include "window/canvas.h"
#include "window/controls.h"
#include "window/events.h"
#include "window/hostpanel.h"
#include "window/kivwindow.h"
#include "window/widgets.h"

namespace kiv {

namespace {

template <class Facade>
KivObject* Wrap(QWidget* w, KivWindow* window, const QString& name, int index) {
  return new Facade(w, name, index, window);
}

KivObject* MakeButton(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* b = new KivGraphicButton(parent);
  b->setAutoDefault(false);
  return Wrap<KivButtonObject>(b, win, name, index);
}

KivObject* MakeLineEdit(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(INT_MAX);
  return Wrap<KivTextObject>(e, win, name, index);
}

KivObject* MakeTextEdit(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivTextObject>(new QPlainTextEdit(parent), win, name, index);
}

KivObject* MakePictureBox(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivPictureObject>(new KivPictureBox(parent), win, name, index);
}

// Picture2: the host panel of a plug-in control.
KivObject* MakePanel(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* f = new KivHostPanel(parent);
  return Wrap<KivPictureObject>(f, win, name, index);
}

KivObject* MakeImage(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivImageObject>(new KivImageWidget(parent), win, name, index);
}

KivObject* MakeTurtleImage(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* i = new KivImageWidget(parent);
  i->setPixmap(TurtlePicture());
  return Wrap<KivImageObject>(i, win, name, index);
}

KivObject* MakeLabel(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* l = new QLabel(parent);
  l->setAutoFillBackground(false);
  l->setFocusPolicy(Qt::NoFocus);
  return Wrap<KivLabelObject>(l, win, name, index);
}

KivObject* MakeCombo(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivComboObject>(new QComboBox(parent), win, name, index);
}

KivObject* MakeEditCombo(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* c = new QComboBox(parent);
  c->setEditable(true);
  return Wrap<KivComboObject>(c, win, name, index);
}

KivObject* MakeList(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivListObject>(new QListWidget(parent), win, name, index);
}

KivObject* MakeCheck(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivCheckObject>(new KivCheckBox(parent), win, name, index);
}

KivObject* MakeOption(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivOptionObject>(new KivOptionButton(parent), win, name, index);
}

KivObject* MakeFrame(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivCaptionObject>(new QGroupBox(parent), win, name, index);
}

KivObject* MakeHScroll(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivScrollObject>(new QScrollBar(Qt::Horizontal, parent), win, name, index);
}

KivObject* MakeVScroll(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivScrollObject>(new QScrollBar(Qt::Vertical, parent), win, name, index);
}

// The mount roots, "/" (drive C) first.
KivObject* MakeDriveList(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* c = new QComboBox(parent);
  c->addItems(MountRoots());
  return Wrap<KivDriveListObject>(c, win, name, index);
}

KivObject* MakeFolderList(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivFolderListObject>(new KivFolderList(parent), win, name, index);
}

KivObject* MakeShape(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivShapeObject>(new KivShapeWidget(parent), win, name, index);
}

KivObject* MakeLine(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivLineObject>(new KivLineWidget(parent), win, name, index);
}

KivObject* MakeTimer(KivWindow* win, QWidget*, const QString& name, int index) {
  return new KivTimerObject(new QTimer(win), name, index, win);
}

KivObject* MakeMenuAnchor(KivWindow* win, QWidget*, const QString& name, int index) {
  return new KivMenuAnchorObject(new QAction(win), name, index, win);
}

using C = ClickSource;
using Ch = ChangeSource;
using K = KeyMode;

// How each family's events reach the program: type word, click, dblclick,
// change, scroll, focus, keys, mouse, drop, visibleGuard, setsCurrentWindow,
// swallowEnter.
const FamilyEventSpec kCommand1Events{u"ボタン", C::Clicked, false, Ch::None, false, true, K::None, true, false, false, true, false};
const FamilyEventSpec kCommand2Events{u"ボタン", C::Clicked, false, Ch::None, false, true, K::None, true, false, false, true, false};
const FamilyEventSpec kText1Events{u"テキスト", C::PressRelease, true, Ch::TextChanged, false, true, K::All, true, true, true, false, true};
const FamilyEventSpec kText2Events{u"文章テキスト", C::PressRelease, true, Ch::TextChanged, false, true, K::All, true, true, true, false, false};
const FamilyEventSpec kText3Events{u"文章テキスト", C::PressRelease, true, Ch::TextChanged, false, true, K::All, true, true, true, false, false};
const FamilyEventSpec kPicture1Events{u"ピクチャー", C::PressRelease, true, Ch::None, false, false, K::None, true, true, false, false, false};
const FamilyEventSpec kImage1Events{u"イメージ", C::PressRelease, true, Ch::None, false, false, K::None, true, true, false, false, false};
const FamilyEventSpec kLabel1Events{u"ラベル", C::PressRelease, true, Ch::None, false, false, K::None, true, false, false, false, false};
const FamilyEventSpec kCombo1Events{u"選択リスト", C::IndexChanged, true, Ch::None, false, true, K::None, false, false, true, false, false};
const FamilyEventSpec kCombo2Events{u"入力選択リスト", C::IndexChanged, true, Ch::EditTextChanged, false, true, K::All, false, false, true, false, false};
const FamilyEventSpec kList1Events{u"リスト", C::RowChanged, true, Ch::None, true, true, K::All, true, true, false, false, false};
const FamilyEventSpec kCheck1Events{u"チェック", C::StateChanged, false, Ch::None, false, true, K::DownUp, true, false, true, false, false};
const FamilyEventSpec kOption1Events{u"オプション", C::OptionRelease, true, Ch::None, false, true, K::DownUp, true, false, true, false, false};
const FamilyEventSpec kFrame1Events{u"フレーム", C::PressRelease, true, Ch::None, false, false, K::None, true, false, false, false, false};
const FamilyEventSpec kHScroll1Events{u"横スクロールバー", C::ScrollValue, false, Ch::None, true, true, K::None, false, false, false, false, false};
const FamilyEventSpec kVScroll1Events{u"縦スクロールバー", C::ScrollValue, false, Ch::None, true, true, K::None, false, false, false, false, false};
const FamilyEventSpec kDrive1Events{u"ドライブリスト", C::IndexChanged, false, Ch::None, false, true, K::None, false, false, false, false, false};
const FamilyEventSpec kDir1Events{u"フォルダリスト", C::PathChanged, false, Ch::None, true, true, K::All, true, false, false, false, false};
const FamilyEventSpec kMainIconEvents{u"", C::None, false, Ch::None, false, false, K::None, false, false, false, false, false};
const FamilyEventSpec kTimer1Events{u"タイマー", C::None, false, Ch::None, false, false, K::None, false, false, false, false, false};

const TemplateRow kTemplate[] = {
    {"Command1", true, MakeButton, {{"Caption", u"ボタン"}}, 65, 25, &kCommand1Events},
    {"Command2", true, MakeButton, {{"Caption", u"ボタン"}, {"Style", u"1"}}, 65, 25, &kCommand2Events},
    {"Text1", true, MakeLineEdit, {{"OLEDropMode", u"1"}}, 65, 18, &kText1Events},
    {"Text2", true, MakeTextEdit, {{"ScrollBars", u"3"}, {"HideSelection", u"0"}, {"OLEDropMode", u"1"}}, 65, 57, &kText2Events},
    {"Text3", true, MakeTextEdit, {{"ScrollBars", u"2"}, {"OLEDropMode", u"1"}}, 65, 57, &kText3Events},
    {"Picture1", true, MakePictureBox,
     {{"BackColor", u"16777215"}, {"ScaleMode", u"3"}, {"AutoRedraw", u"1"}, {"AutoSize", u"1"}, {"BorderStyle", u"0"}, {"OLEDropMode", u"1"}},
     65, 49, &kPicture1Events},
    {"Picture2", true, MakePanel, {{"ScaleMode", u"3"}, {"BorderStyle", u"0"}}, 73, 17, nullptr},
    {"Picture3", false, MakePictureBox, {{"ScaleMode", u"3"}, {"AutoRedraw", u"1"}, {"BorderStyle", u"0"}}, 65, 17, nullptr},
    {"Image1", true, MakeImage, {{"OLEDropMode", u"1"}}, 73, 49, &kImage1Events},
    {"Image2", false, MakeImage, {}, 33, 25, nullptr},
    {"Label1", true, MakeLabel, {{"Caption", u"ラベル"}, {"AutoSize", u"1"}, {"BackStyle", u"0"}, {"OLEDropMode", u"1"}}, 65, 12, &kLabel1Events},
    {"Combo1", true, MakeCombo, {}, 65, 20, &kCombo1Events},
    {"Combo2", true, MakeEditCombo, {}, 65, 20, &kCombo2Events},
    {"List1", true, MakeList, {{"IntegralHeight", u"0"}, {"OLEDropMode", u"1"}}, 65, 18, &kList1Events},
    {"Check1", true, MakeCheck, {{"Caption", u"チェック"}}, 65, 17, &kCheck1Events},
    {"Option1", true, MakeOption, {{"Caption", u"オプション"}}, 73, 17, &kOption1Events},
    {"Frame1", true, MakeFrame, {{"Caption", u"フレーム"}}, 73, 33, &kFrame1Events},
    {"HScroll1", true, MakeHScroll, {{"Max", u"100"}, {"LargeChange", u"10"}}, 73, 17, &kHScroll1Events},
    {"VScroll1", true, MakeVScroll, {{"Max", u"100"}, {"LargeChange", u"10"}}, 17, 65, &kVScroll1Events},
    {"Drive1", true, MakeDriveList, {}, 49, 20, &kDrive1Events},
    {"Dir1", true, MakeFolderList, {}, 49, 20, &kDir1Events},
    {"Shape1", true, MakeShape, {}, 17, 17, nullptr},
    {"Line1", true, MakeLine, {{"X1", u"0"}, {"Y1", u"0"}, {"X2", u"0"}, {"Y2", u"16"}}, 1, 16, nullptr},
    {"MainIcon", true, MakeTurtleImage, {}, 32, 32, &kMainIconEvents},
    {"Timer1", true, MakeTimer, {{"Interval", u"0"}}, 0, 0, &kTimer1Events},
    {"Timer2", false, MakeTimer, {{"Enabled", u"0"}, {"Interval", u"1"}}, 0, 0, nullptr},
    {"aa", false, MakeMenuAnchor, {{"Caption", u"                "}, {"Visible", u"0"}}, 0, 0, nullptr},
};

const ObjectTypeRow kTypes[] = {
    {u"ボタン", "Command1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"テキスト", "Text1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"文章テキスト", "Text2", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"ピクチャー", "Picture1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"イメージ", "Image1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"ラベル", "Label1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"選択リスト", "Combo1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"入力選択リスト", "Combo2", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"縦スクロールバー", "VScroll1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"横スクロールバー", "HScroll1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"チェック", "Check1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"オプション", "Option1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"リストビュー", nullptr, "MSComctlLib.ListViewCtrl", "ExLV",
     {{"BorderStyle", u"0"}, {"Arrange", u"2"}, {"HideSelection", u"0"}}, ObjectTypeRow::Plain},
    {u"リスト", "List1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"フレーム", "Frame1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"形", "Shape1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"ライン", "Line1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"フォルダリスト", "Dir1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"ドライブリスト", "Drive1", nullptr, nullptr, {}, ObjectTypeRow::Plain},
    {u"ツールバー", nullptr, "MSComctlLib.Toolbar", "ExTB", {{"OLEDropMode", u"1"}}, ObjectTypeRow::Plain},
    {u"プログレスバー", nullptr, "MSComctlLib.ProgCtrl", "ExPB", {}, ObjectTypeRow::Plain},
    {u"ツリービュー", nullptr, "MSComctlLib.TreeCtrl", "ExTV",
     {{"PathSeparator", u"\\"}, {"Indentation", u"9"}, {"OLEDropMode", u"1"}, {"HideSelection", u"0"}}, ObjectTypeRow::Plain},
    {u"ステータスバー", nullptr, "MSComctlLib.SBarCtrl", "ExSB", {}, ObjectTypeRow::Plain},
    {u"タブ", nullptr, "MSComctlLib.TabStrip", "ExTS", {{"OLEDropMode", u"1"}}, ObjectTypeRow::Plain},
    {u"スライダ", nullptr, "MSComctlLib.Slider", "ExSD", {}, ObjectTypeRow::Plain},
    {u"拡張テキスト", nullptr, "Kivscript.xExText", "ExTx", {}, ObjectTypeRow::Plain},
    {u"ブラウザ", nullptr, "Shell.Explorer.2", "Web", {}, ObjectTypeRow::Plain},
    {u"表", nullptr, "MSFlexGridLib.MSFlexGrid", "Grid",
     {{"AllowUserResizing", u"3"}, {"HighLight", u"1"}, {"OLEDropMode", u"1"}, {"BorderStyle", u"1"}}, ObjectTypeRow::Plain},
    {u"カメ", "MainIcon", nullptr, nullptr, {}, ObjectTypeRow::Turtle},
    {u"タイマー", "Timer1", nullptr, nullptr, {}, ObjectTypeRow::Timer},
};

}  // namespace

std::span<const TemplateRow> TemplateRows() { return kTemplate; }

const TemplateRow* TemplateRowOf(const QString& name) {
  for (const TemplateRow& r : kTemplate)
    if (name == QLatin1String(r.name)) return &r;
  return nullptr;
}

std::span<const ObjectTypeRow> ObjectTypeTable() { return kTypes; }

const ObjectTypeRow* ObjectTypeOf(const QString& name) {
  for (const ObjectTypeRow& r : kTypes)
    if (name.startsWith(QStringView(r.word))) return &r;
  return nullptr;
}

void RegisterControlClass(const QString& classId, ControlFactory make) {
  KIV_SUBSYSTEM_STATE(ControlClassTable).insert(classId, make);
}

ControlFactory ControlClassOf(const QString& classId) {
  if (ControlFactory make = KIV_SUBSYSTEM_STATE(ControlClassTable).value(classId)) return make;
  const RuntimeClassRow* row = RuntimeClassOf(classId);
  return row ? row->make : nullptr;
}

KivObject* AddControl(KivWindow* window, int index, const QString& classId, const QString& namePrefix) {
  if (!window) return nullptr;
  ControlFactory make = ControlClassOf(classId);
  if (!make) return nullptr;
  KivObject* obj = nullptr;
  SkipFailure([&] { obj = make(window, window->Canvas(), namePrefix + QString::number(index), index); });
  return obj;
}

}  // namespace kiv
