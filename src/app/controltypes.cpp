// The object types, one row each: a new control type is one row here, its
// facade (window/controls.h) and its setting rows (settings/). Every other
// table of types is read from these rows (window/controltypes.h); the rows
// stand on the top floor because their columns come from every floor below.
//
// `match` orders the words that begin one another: a word that another
// type's word contains is tested after it (リスト after リストビュー, ドライブ
// after ドライブリスト). All other rows keep 0.
#include "window/controltypes.h"

#include "objects/baradders.h"
#include "objects/gridadder.h"
#include "objects/listviewadders.h"
#include "objects/treenodes.h"
#include "settings/common.h"
#include "window/browser.h"
#include "window/families.h"
#include "window/gridobject.h"
#include "window/listview.h"
#include "window/progressbar.h"
#include "window/richtext.h"
#include "window/slider.h"
#include "window/statusbar.h"
#include "window/tabstrip.h"
#include "window/toolbar.h"
#include "window/treeview.h"

namespace kiv {

namespace {

using T = ControlType;
using S = DisplaySuffix;

// Describes each object type as data: the words that make and find it, the function that builds
// it, its starting settings and size, its events, its setting handler and its item adders. A
// column left out keeps the default of ControlType, so Command2 has no word or lookup of its own.
// Designated initializers must follow the order in which ControlType declares its members. Setting
// values are text even for numbers. A higher match is tested later: 入力選択リスト contains 選択リスト and
// リスト, and their values 0, 1 and 2 put the longest word first.
const ControlType kControlTypes[] = {
    // the template families
    {.control = "Command1", .word = u"ボタン", .lookup = u"ボタン", .display = u"ボタン",
     .make = MakeButton, .settings = {{"Caption", u"ボタン"}}, .width = 65, .height = 25,
     .events = &kCommand1Events, .handler = ButtonSetting},
    {.control = "Command2", .display = u"ボタン",
     .make = MakeButton, .settings = {{"Caption", u"ボタン"}, {"Style", u"1"}}, .width = 65, .height = 25,
     .events = &kCommand2Events, .handler = ButtonSetting},
    {.control = "Text1", .word = u"テキスト", .lookup = u"テキスト", .match = 1, .display = u"テキスト",
     .make = MakeLineEdit, .settings = {{"OLEDropMode", u"1"}}, .width = 65, .height = 18,
     .events = &kText1Events, .handler = TextBoxSetting},
    {.control = "Text2", .word = u"文章テキスト", .lookup = u"文章テキスト", .display = u"文章テキスト",
     .make = MakeTextEdit, .settings = {{"ScrollBars", u"3"}, {"HideSelection", u"0"}, {"OLEDropMode", u"1"}},
     .width = 65, .height = 57, .events = &kText2Events, .handler = TextBoxSetting},
    {.control = "Text3", .display = u"文章テキスト",
     .make = MakeTextEdit, .settings = {{"ScrollBars", u"2"}, {"OLEDropMode", u"1"}}, .width = 65, .height = 57,
     .events = &kText3Events, .handler = TextBoxSetting},
    {.control = "Picture1", .word = u"ピクチャー", .lookup = u"ピクチャー", .display = u"ピクチャー",
     .make = MakePictureBox,
     .settings = {{"BackColor", u"16777215"}, {"ScaleMode", u"3"}, {"AutoRedraw", u"1"}, {"AutoSize", u"1"},
                  {"BorderStyle", u"0"}, {"OLEDropMode", u"1"}},
     .width = 65, .height = 49, .events = &kPicture1Events, .handler = PictureSetting},
    // the host panel of a plug-in control
    {.control = "Picture2",
     .make = MakePanel, .settings = {{"ScaleMode", u"3"}, {"BorderStyle", u"0"}}, .width = 73, .height = 17},
    {.control = "Picture3", .indexed = false,
     .make = MakePictureBox, .settings = {{"ScaleMode", u"3"}, {"AutoRedraw", u"1"}, {"BorderStyle", u"0"}},
     .width = 65, .height = 17},
    {.control = "Image1", .word = u"イメージ", .lookup = u"イメージ", .display = u"イメージ",
     .make = MakeImage, .settings = {{"OLEDropMode", u"1"}}, .width = 73, .height = 49,
     .events = &kImage1Events, .handler = ImageSetting},
    {.control = "Image2", .display = u"イメージ", .indexed = false,
     .make = MakeImage, .width = 33, .height = 25, .handler = ImageSetting},
    {.control = "Label1", .word = u"ラベル", .lookup = u"ラベル", .display = u"ラベル",
     .make = MakeLabel,
     .settings = {{"Caption", u"ラベル"}, {"AutoSize", u"1"}, {"BackStyle", u"0"}, {"OLEDropMode", u"1"}},
     .width = 65, .height = 12, .events = &kLabel1Events, .handler = LabelSetting},
    {.control = "Combo1", .word = u"選択リスト", .lookup = u"選択リスト", .match = 1, .display = u"選択リスト",
     .make = MakeCombo, .width = 65, .height = 20, .events = &kCombo1Events, .handler = ListSetting},
    {.control = "Combo2", .word = u"入力選択リスト", .lookup = u"入力選択リスト", .display = u"入力選択リスト",
     .make = MakeEditCombo, .width = 65, .height = 20, .events = &kCombo2Events, .handler = ListSetting},
    {.control = "List1", .word = u"リスト", .lookup = u"リスト", .match = 2, .display = u"リスト",
     .make = MakeList, .settings = {{"IntegralHeight", u"0"}, {"OLEDropMode", u"1"}}, .width = 65, .height = 18,
     .events = &kList1Events, .handler = ListSetting},
    {.control = "Check1", .word = u"チェック", .lookup = u"チェック", .display = u"チェック",
     .make = MakeCheck, .settings = {{"Caption", u"チェック"}}, .width = 65, .height = 17,
     .events = &kCheck1Events, .handler = CheckSetting},
    {.control = "Option1", .word = u"オプション", .lookup = u"オプション", .display = u"オプション",
     .make = MakeOption, .settings = {{"Caption", u"オプション"}}, .width = 73, .height = 17,
     .events = &kOption1Events, .handler = CheckSetting},
    {.control = "Frame1", .word = u"フレーム", .lookup = u"フレーム", .display = u"フレーム",
     .make = MakeFrame, .settings = {{"Caption", u"フレーム"}}, .width = 73, .height = 33,
     .events = &kFrame1Events, .handler = FrameSetting},
    {.control = "HScroll1", .word = u"横スクロールバー", .lookup = u"横スクロールバー", .display = u"横スクロールバー",
     .make = MakeHScroll, .settings = {{"Max", u"100"}, {"LargeChange", u"10"}}, .width = 73, .height = 17,
     .events = &kHScroll1Events, .handler = ScrollSetting},
    {.control = "VScroll1", .word = u"縦スクロールバー", .lookup = u"縦スクロールバー", .display = u"縦スクロールバー",
     .make = MakeVScroll, .settings = {{"Max", u"100"}, {"LargeChange", u"10"}}, .width = 17, .height = 65,
     .events = &kVScroll1Events, .handler = ScrollSetting},
    {.control = "Drive1", .word = u"ドライブリスト", .lookup = u"ドライブリスト", .display = u"ドライブリスト",
     .make = MakeDriveList, .width = 49, .height = 20, .events = &kDrive1Events, .handler = DriveSetting},
    {.control = "Dir1", .word = u"フォルダリスト", .lookup = u"フォルダリスト", .display = u"フォルダリスト",
     .make = MakeFolderList, .width = 49, .height = 20, .events = &kDir1Events, .handler = DirSetting},
    // made as 形, found and named as シェイプ
    {.control = "Shape1", .word = u"形", .lookup = u"シェイプ", .display = u"シェイプ",
     .make = MakeShape, .width = 17, .height = 17, .handler = ShapeSetting},
    {.control = "Line1", .word = u"ライン", .lookup = u"ライン", .display = u"ライン",
     .make = MakeLine, .settings = {{"X1", u"0"}, {"Y1", u"0"}, {"X2", u"0"}, {"Y2", u"16"}}, .width = 1, .height = 16},
    {.control = "MainIcon", .word = u"カメ", .lookup = u"カメ", .special = T::Turtle, .display = u"イメージ",
     .make = MakeTurtleImage, .width = 32, .height = 32, .events = &kMainIconEvents, .handler = ImageSetting},
    {.control = "Timer1", .word = u"タイマー", .lookup = u"タイマー", .special = T::Timer, .display = u"タイマー",
     .make = MakeTimer, .settings = {{"Interval", u"0"}}, .events = &kTimer1Events, .handler = TimerSetting},
    {.control = "Timer2", .display = u"タイマー", .indexed = false,
     .make = MakeTimer, .settings = {{"Enabled", u"0"}, {"Interval", u"1"}}, .handler = TimerSetting},
    // the menu entries' anchor
    {.control = "aa", .indexed = false,
     .make = MakeMenuAnchor, .settings = {{"Caption", u"                "}, {"Visible", u"0"}}},

    // the run-time control classes, named by prefix and number (ExLV1)
    {.control = "ExLV", .classId = "MSComctlLib.ListViewCtrl", .word = u"リストビュー", .lookup = u"リストビュー",
     .display = u"リストビュー", .suffix = S::Rest,
     .make = MakeListView, .settings = {{"BorderStyle", u"0"}, {"Arrange", u"2"}, {"HideSelection", u"0"}},
     .events = &kListViewEvents, .connect = ConnectListView,
     .handler = ListViewSetting, .adder = {AddListViewItem, AddListViewItems}},
    {.control = "ExTB", .classId = "MSComctlLib.Toolbar", .word = u"ツールバー", .lookup = u"ツールバー",
     .display = u"ツールバー", .suffix = S::Rest,
     .make = MakeToolbar, .settings = {{"OLEDropMode", u"1"}}, .events = &kToolbarEvents, .connect = ConnectToolbar,
     .handler = ToolbarSetting, .adder = {AddToolbarItem, nullptr}},
    {.control = "ExPB", .classId = "MSComctlLib.ProgCtrl", .word = u"プログレスバー", .lookup = u"プログレスバー",
     .display = u"プログレスバー", .suffix = S::Rest, .make = MakeProgressBar, .handler = ProgressSetting},
    {.control = "ExTV", .classId = "MSComctlLib.TreeCtrl", .word = u"ツリービュー", .lookup = u"ツリービュー",
     .display = u"ツリービュー", .suffix = S::Rest,
     .make = MakeTreeView,
     .settings = {{"PathSeparator", u"\\"}, {"Indentation", u"9"}, {"OLEDropMode", u"1"}, {"HideSelection", u"0"}},
     .events = &kTreeViewEvents, .connect = ConnectTreeView,
     .handler = TreeViewSetting, .adder = {AddTreeNode, AddTreeNodeList}},
    {.control = "ExSB", .classId = "MSComctlLib.SBarCtrl", .word = u"ステータスバー", .lookup = u"ステータスバー",
     .display = u"ステータスバー", .suffix = S::Rest,
     .make = MakeStatusBar, .handler = StatusBarSetting, .adder = {AddStatusPanelItem, nullptr}},
    {.control = "ExTS", .classId = "MSComctlLib.TabStrip", .word = u"タブ", .lookup = u"タブ",
     .display = u"タブ", .suffix = S::Rest,
     .make = MakeTabStrip, .settings = {{"OLEDropMode", u"1"}}, .events = &kTabStripEvents, .connect = ConnectTabStrip,
     .handler = TabStripSetting, .adder = {AddTabItem, nullptr}},
    {.control = "ExSD", .classId = "MSComctlLib.Slider", .word = u"スライダ", .lookup = u"スライダ",
     .display = u"スライダ", .suffix = S::Rest,
     .make = MakeSlider, .events = &kSliderEvents, .connect = ConnectSlider, .handler = SliderSetting},
    {.control = "ExTx", .classId = "Kivscript.xExText", .word = u"拡張テキスト", .lookup = u"拡張テキスト",
     .display = u"拡張テキスト", .suffix = S::Rest, .alias = "RichText",
     .make = MakeRichText, .events = &kRichTextEvents, .connect = ConnectRichText, .handler = ExTextSetting},
    // the page takes its own keys, clicks and drops; focus comes from the module
    {.control = "Web", .classId = "Shell.Explorer.2", .word = u"ブラウザ", .lookup = u"ブラウザ",
     .display = u"ブラウザ", .suffix = S::RawRest, .alias = "xExControl",
     .make = MakeBrowser, .connect = ConnectBrowserSink, .handler = BrowserSetting},
    {.control = "Grid", .classId = "MSFlexGridLib.MSFlexGrid", .word = u"表", .lookup = u"表",
     .display = u"表", .suffix = S::Bare, .alias = "MSFlexGrid",
     .make = MakeGrid,
     .settings = {{"AllowUserResizing", u"3"}, {"HighLight", u"1"}, {"OLEDropMode", u"1"}, {"BorderStyle", u"1"}},
     .events = &kGridEvents, .connect = ConnectGrid, .handler = GridSetting, .adder = {AddGridRow, AddGridRows}},

    // objects only found by name
    {.lookup = u"プリンタ", .special = T::Printer},
    {.lookup = u"ドライブ", .match = 1, .special = T::Drive},
};

}  // namespace

// The one way out of this file, as the array itself is in an unnamed namespace. The span takes its
// length from the array, so a new row needs no count changed, and it stays valid for the whole
// run. Rows come in the order written, not sorted by match: リスト stands before リストビュー here, so a
// reader that searches words has to apply match itself. The last two rows set neither control nor
// make, so a reader that builds controls must allow for rows without them.
std::span<const ControlType> ControlTypes() { return kControlTypes; }

}  // namespace kiv
